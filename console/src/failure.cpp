/*
 * Maps errno values to the console's failure codes, several sharing one code; a file grown too big
 * counts as a full disk, and unlisted values become failure_access.
 */
#include "console/failure.h"

#include <cerrno>

namespace console {

int failure_from_errno(int e) {
  switch (e) {
    case ENOENT: return failure_file_not_found;
    case ENOTDIR: return failure_path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return failure_permission_denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return failure_disk_full;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR: return failure_bad_file_name;
    case EIO: return failure_device_io;
    default: return failure_access;
  }
}

}  // namespace console
