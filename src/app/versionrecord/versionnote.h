#pragma once

#include <cstddef>
#include <cstdint>

// The executable's version record, carried as an ELF note so that it survives linking and
// can be read back from the file on disk with nothing but the ELF headers.
namespace versionnote {

inline constexpr char sectionName[] = ".note.tolvana.version";
inline constexpr char ownerName[] = "Tolvana";
inline constexpr std::uint32_t type = 1;

// Descriptor: four 32-bit words (file version high and low, product version high and low,
// each word holding two 16-bit parts), then the file description and the product name as
// NUL-terminated texts.
inline constexpr std::size_t fixedPartSize = 4 * sizeof(std::uint32_t);

constexpr std::size_t alignedTo4(std::size_t size)
{
    return (size + 3) & ~std::size_t(3);
}

template <std::size_t TextsSize> struct Note
{
    std::uint32_t nameSize;
    std::uint32_t descSize;
    std::uint32_t type;
    char name[alignedTo4(sizeof(ownerName))];
    std::uint32_t fileVersionHigh;
    std::uint32_t fileVersionLow;
    std::uint32_t productVersionHigh;
    std::uint32_t productVersionLow;
    char texts[alignedTo4(TextsSize)];
};

template <std::size_t DescriptionSize, std::size_t ProductSize>
constexpr Note<DescriptionSize + ProductSize>
make(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build,
     const char (&description)[DescriptionSize], const char (&product)[ProductSize])
{
    Note<DescriptionSize + ProductSize> note{};
    note.nameSize = sizeof(ownerName);
    note.descSize = fixedPartSize + DescriptionSize + ProductSize;
    note.type = type;
    for (std::size_t i = 0; i < sizeof(ownerName); ++i)
        note.name[i] = ownerName[i];
    note.fileVersionHigh = std::uint32_t(major) << 16 | minor;
    note.fileVersionLow = std::uint32_t(release) << 16 | build;
    note.productVersionHigh = note.fileVersionHigh;
    note.productVersionLow = note.fileVersionLow;
    for (std::size_t i = 0; i < DescriptionSize; ++i)
        note.texts[i] = description[i];
    for (std::size_t i = 0; i < ProductSize; ++i)
        note.texts[DescriptionSize + i] = product[i];
    return note;
}

} // namespace versionnote
