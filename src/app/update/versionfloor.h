#pragma once

#include <QString>
#include <QStringList>

// The highest version this workstation has seen in a validly signed, unexpired control file.
// No lower version is installed afterwards, so an older publication replayed by someone on
// the network is refused. Kept in a small file in the first of the folders that takes it
// (the program's folder, else the user's data folder); read from all of them.
class VersionFloor
{
public:
    static constexpr const char *fileName = ".tolvana-versao-minima";

    explicit VersionFloor(QStringList folders) : m_folders(std::move(folders)) {}

    // The highest version found; empty when none was kept yet.
    QString version() const;
    // Keeps version when it is higher than version(). False when no folder could keep it.
    bool raise(const QString &version) const;

private:
    QStringList m_folders;
};
