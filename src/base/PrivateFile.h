#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files only this user may read, written so that a reader never sees half of one and a full disk
// never costs the previous copy. Nothing here follows a link it would write through, and nothing
// opens a FIFO or a device where a file is expected: either would hand the app to whoever put it there.
namespace PrivateFile {

// Replaces `path` with `bytes` in one step: a new file (mode 0600) in the same folder takes the
// name once every byte is on disk. A link at `path` is replaced, never written through. The folder
// must exist. On failure the old file stays as it was and `problem` says why.
bool write(const QString& path, const QByteArray& bytes, QString* problem = nullptr);

// The name whose new copy `fileName` was, when it has the form of write()'s temporary files
// ("<name>.tmp-<random>"): a write killed before its last step leaves one behind.
std::optional<QString> temporaryTarget(const QString& fileName);

// Appends `bytes` in one write to a regular file, creating it 0600 and tightening an older one.
// Refuses a link, a FIFO or anything else that is no regular file.
bool append(const QString& path, const QByteArray& bytes, QString* problem = nullptr);

enum class Links { follow, refuse };

// The content of a regular file of at most `maxBytes`; none for anything else (missing, a
// directory, a FIFO, a device, larger than that). Never blocks on what it opens.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes, Links links = Links::follow,
                               QString* problem = nullptr);

// Makes the folder and any missing parents with mode 0700. A folder of ours that already exists
// is tightened to 0700; one that is a link is left as it is. True when a folder is there.
bool makeFolder(const QString& path);

// Mode 0600 for a regular file of ours that has more; links and other owners' files are left alone.
void tighten(const QString& path);

} // namespace PrivateFile
