#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

// A small file system of its own at `folder` while in scope; root only.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    // Takes every byte left.
    void fill() const
    {
        const int fd = ::open((m_folder + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray chunk(64 * 1024, 'f');
        while (fd >= 0 && ::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        for (int size = 4096; fd >= 0 && size > 0; size /= 2) {
            while (::write(fd, chunk.constData(), size_t(size)) > 0) {
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Gives the bytes back.
    void empty() const { ::unlink((m_folder + "/filler").constData()); }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace TestSupport
