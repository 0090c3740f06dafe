/*
 * Sorts operating-system error numbers into ReadError categories with one stateless switch,
 * folding several numbers into one category in places, so the original number cannot be recovered
 * from the result.
 */
#include "kolva-parser/src/preprocessor/error.hpp"

#include <cerrno>

namespace kolva_parser {

// The number comes in as an argument and errno is not read here, so a caller must take errno
// before another call overwrites it.
ReadError read_error_of_errno(int err) {
  switch (err) {
    case ENOENT: return ReadError::NotFound;
    case EACCES:
    case EPERM: return ReadError::PermissionDenied;
    case ENOTDIR: return ReadError::NotADirectory;
    case EISDIR: return ReadError::IsADirectory;
    case EROFS: return ReadError::ReadOnlyFilesystem;
    case ELOOP: return ReadError::FilesystemLoop;
    case ESTALE: return ReadError::StaleNetworkFileHandle;
    case EINVAL: return ReadError::InvalidInput;
    case ETIMEDOUT: return ReadError::TimedOut;
    case ENOSPC: return ReadError::StorageFull;
    case ESPIPE: return ReadError::NotSeekable;
    case EDQUOT: return ReadError::QuotaExceeded;
    case EFBIG: return ReadError::FileTooLarge;
    case EBUSY: return ReadError::ResourceBusy;
    case ETXTBSY: return ReadError::ExecutableFileBusy;
    case EDEADLK: return ReadError::Deadlock;
    case EXDEV: return ReadError::CrossesDevices;
    case EMLINK: return ReadError::TooManyLinks;
    case ENAMETOOLONG: return ReadError::InvalidFilename;
    case E2BIG: return ReadError::ArgumentListTooLong;
    case EINTR: return ReadError::Interrupted;
    case ENOSYS:
    case EOPNOTSUPP: return ReadError::Unsupported;
    case ENOMEM: return ReadError::OutOfMemory;
    case EINPROGRESS: return ReadError::InProgress;
    // On Linux EWOULDBLOCK equals EAGAIN, so a separate label for it would be a duplicate case.
    case EAGAIN: return ReadError::WouldBlock;
    // A missing device shares the category of a missing path, ENOENT.
    case ENXIO:
    case ENODEV: return ReadError::NotFound;
    // Numbers without a label end here, for example EIO, and 0 too.
    default: return ReadError::Uncategorized;
  }
}

}  // namespace kolva_parser
