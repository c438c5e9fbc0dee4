// Which file a path names: its device and inode. An open file keeps its inode,
// so two identities differ when the path has been given to another file.
#pragma once

#include <sys/stat.h>

#include <string>

namespace core {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file at path; false when there is none.
inline bool identify(const std::string& path, FileIdentity& identity) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    identity = {status.st_dev, status.st_ino};
    return true;
}

}  // namespace core
