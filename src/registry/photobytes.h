#pragma once

#include <QByteArray>
#include <QImage>

// How a picture is stored in a column with a byte limit (a blob holds 65,535 bytes): as
// JPEG, at a lower quality and then scaled down with its proportions kept until it fits.
// A server that is not strict cuts a longer value silently, which leaves a picture that
// no longer decodes, so nothing longer than the limit is ever returned.
namespace PhotoBytes {

inline constexpr qsizetype blobLimit = 65535;

// Empty for a null picture, or when not even a thumbnail fits.
QByteArray jpegWithin(const QImage &image, qsizetype limit = blobLimit);

} // namespace PhotoBytes
