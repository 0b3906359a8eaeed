#include "elfnotes.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cstring>
#include <elf.h>
#include <type_traits>

namespace {

constexpr bool is64 = sizeof(void *) == 8;
using Ehdr = std::conditional_t<is64, Elf64_Ehdr, Elf32_Ehdr>;
using Shdr = std::conditional_t<is64, Elf64_Shdr, Elf32_Shdr>;
using Phdr = std::conditional_t<is64, Elf64_Phdr, Elf32_Phdr>;
constexpr unsigned char nativeClass = is64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char nativeByteOrder =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;

// Header tables and note areas of real executables are small; anything bigger is damage.
constexpr quint64 maxTableSize = 16 * 1024 * 1024;
constexpr quint64 maxNoteAreaSize = 1024 * 1024;

struct Area
{
    quint64 offset;
    quint64 size;
    quint64 alignment;
};

template <typename T> T at(const QByteArray &bytes, quint64 offset)
{
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

class ElfFile
{
public:
    explicit ElfFile(const QString &path) : m_file(path) {}

    bool open();
    QList<Area> noteSections();
    QList<Area> noteSegments();
    QByteArray read(quint64 offset, quint64 size);

private:
    QByteArray table(quint64 offset, quint64 entrySize, quint64 count, quint64 minEntrySize);

    QFile m_file;
    quint64 m_fileSize = 0;
    Ehdr m_header{};
};

QByteArray ElfFile::read(quint64 offset, quint64 size)
{
    if (offset > m_fileSize || size > m_fileSize - offset || !m_file.seek(qint64(offset)))
        return {};
    QByteArray bytes = m_file.read(qint64(size));
    return quint64(bytes.size()) == size ? bytes : QByteArray();
}

bool ElfFile::open()
{
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = quint64(m_file.size());
    const QByteArray bytes = read(0, sizeof(Ehdr));
    if (bytes.isEmpty())
        return false;
    m_header = at<Ehdr>(bytes, 0);
    return std::memcmp(m_header.e_ident, ELFMAG, SELFMAG) == 0 &&
           m_header.e_ident[EI_CLASS] == nativeClass &&
           m_header.e_ident[EI_DATA] == nativeByteOrder;
}

QByteArray ElfFile::table(quint64 offset, quint64 entrySize, quint64 count, quint64 minEntrySize)
{
    if (offset == 0 || count == 0 || entrySize < minEntrySize || entrySize * count > maxTableSize)
        return {};
    return read(offset, entrySize * count);
}

QList<Area> ElfFile::noteSections()
{
    const quint64 entrySize = m_header.e_shentsize;
    const QByteArray headers = table(m_header.e_shoff, entrySize, m_header.e_shnum, sizeof(Shdr));
    QList<Area> areas;
    for (quint64 offset = 0; offset < quint64(headers.size()); offset += entrySize) {
        const auto section = at<Shdr>(headers, offset);
        if (section.sh_type == SHT_NOTE)
            areas.append({section.sh_offset, section.sh_size, section.sh_addralign});
    }
    return areas;
}

QList<Area> ElfFile::noteSegments()
{
    const quint64 entrySize = m_header.e_phentsize;
    const QByteArray headers = table(m_header.e_phoff, entrySize, m_header.e_phnum, sizeof(Phdr));
    QList<Area> areas;
    for (quint64 offset = 0; offset < quint64(headers.size()); offset += entrySize) {
        const auto segment = at<Phdr>(headers, offset);
        if (segment.p_type == PT_NOTE)
            areas.append({segment.p_offset, segment.p_filesz, segment.p_align});
    }
    return areas;
}

quint64 alignUp(quint64 size, quint64 alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

std::optional<QByteArray> findInArea(const QByteArray &notes, quint64 alignment,
                                     QByteArrayView owner, quint32 type)
{
    // Notes are 4-aligned, except those in 8-aligned areas (such as GNU property notes).
    alignment = alignment == 8 ? 8 : 4;
    const quint64 end = quint64(notes.size());
    quint64 offset = 0;
    while (offset < end && end - offset >= sizeof(Elf32_Nhdr)) {
        const auto header = at<Elf32_Nhdr>(notes, offset);
        const quint64 nameOffset = offset + sizeof(Elf32_Nhdr);
        const quint64 descOffset = nameOffset + alignUp(header.n_namesz, 4);
        if (descOffset > end || header.n_descsz > end - descOffset)
            return std::nullopt;
        const QByteArrayView name(notes.constData() + nameOffset, header.n_namesz);
        if (header.n_type == type && name.size() == owner.size() + 1 && name.startsWith(owner) &&
            name.back() == '\0')
            return notes.mid(qsizetype(descOffset), qsizetype(header.n_descsz));
        offset = alignUp(descOffset + header.n_descsz, alignment);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> findElfNote(const QString &path, QByteArrayView owner, quint32 type)
{
    ElfFile file(path);
    if (!file.open())
        return std::nullopt;
    QList<Area> areas = file.noteSections();
    if (areas.isEmpty())
        areas = file.noteSegments();
    for (const Area &area : std::as_const(areas)) {
        if (area.size > maxNoteAreaSize)
            continue;
        const QByteArray notes = file.read(area.offset, area.size);
        if (auto desc = findInArea(notes, area.alignment, owner, type))
            return desc;
    }
    return std::nullopt;
}
