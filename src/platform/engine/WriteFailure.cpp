/*
 * Sorts an errno value into the few causes the game reports; 0 means no failure, and a code not
 * listed falls to Other.
 */
#include "platform/engine/WriteFailure.h"

#include <cerrno>

namespace Stonemere {

WriteFailure WriteFailureFromErrno(int errorNumber) {
  switch (errorNumber) {
    case 0: return WriteFailure::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFailure::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return WriteFailure::ReadOnly;
    case EBUSY:
    case ETXTBSY: return WriteFailure::Busy;
    default: return WriteFailure::Other;
  }
}

}  // namespace Stonemere
