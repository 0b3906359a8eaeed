#pragma once

#include <QList>
#include <QString>

// The journal that makes an update all or nothing. Before swapping files, the updater writes
// the list of files into the program's folder and holds a lock on it until the folder is
// whole again (new version confirmed, or old files restored), then deletes it. A journal
// that nobody holds means the updater was stopped midway (power cut, kill): the next start
// of the program puts the old files back.
namespace InterruptedUpdate {

struct Entry
{
    QString path;       // inside the program's folder
    bool hadOld = true; // false: the version adds this file
};

inline constexpr char journalName[] = ".tolvana-atualizacao";
inline constexpr char newSuffix[] = ".tolvana-novo";
inline constexpr char oldSuffix[] = ".tolvana-antigo";

// Writes the journal and locks it; returns the open descriptor, -1 on failure.
int begin(const QString &folder, const QList<Entry> &entries);
// Deletes the journal and releases the lock.
void end(const QString &folder, int descriptor);

// Restores the old files when the folder holds a journal that no updater holds; returns
// true when it did.
bool restore(const QString &folder);

} // namespace InterruptedUpdate
