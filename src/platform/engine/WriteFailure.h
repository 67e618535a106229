#pragma once

namespace Stonemere {

// Why a file or a database could not be written, in the terms a player can act on.
enum class WriteFailure { None, DiskFull, ReadOnly, Busy, Other };

WriteFailure WriteFailureFromErrno(int errorNumber);

}  // namespace Stonemere
