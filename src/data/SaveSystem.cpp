/*
 * Stores texts as AES-encrypted files with a backup beside each, and falls back to the backup when
 * the main file fails. SaveText encrypts and then writes, keeping a backup; LoadText tries the
 * main file and then the backup, each through TryLoad, which reads, decrypts and hands the text to
 * the caller's reader. Both need _savedKey to be set first. A file that fails to load is moved
 * aside under another name instead of being deleted.
 */
#include "data/SaveSystem.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/SetAsideName.h"

namespace Stonemere {

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the cipher context on every way out, including the early error returns. The
// pointer is null when OpenSSL cannot make one.
CipherContext NewContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

// EVP takes int lengths; files are far below that, but never let a size wrap.
constexpr std::size_t LargestChunk = 1 << 30;
}  // namespace

std::filesystem::path SaveSystem::FilePath(std::string_view filename) {
  return _persistentDataPath / "SavesData" / (std::string(filename) + ".dat");
}

std::filesystem::path SaveSystem::BackupPath(std::string_view filename) {
  std::filesystem::path path = FilePath(filename);
  // Appended to the whole name, not put in place of the extension: "world" is saved as world.dat
  // with the backup world.dat.bak.
  path += ".bak";
  return path;
}

bool SaveSystem::Encrypt(std::string_view text, const SaveKey& key, std::string& bytes, std::string& error) {
  // A fresh random IV for each save makes equal texts encrypt differently. It is not secret and
  // goes at the front of the file, where Decrypt looks for it.
  unsigned char iv[IvSize];
  if (RAND_bytes(iv, int(IvSize)) != 1) {
    error = "the system's random source gave no IV";
    return false;
  }
  CipherContext context = NewContext();
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Bytes.data(), iv) != 1) {
    error = "cannot start the AES cipher";
    return false;
  }
  // Padding adds 1 to 16 bytes, so 16 spare bytes always suffice. A 5-byte text encrypts to 16
  // bytes and a 16-byte text to 32; the resize at the end drops what was not used.
  bytes.resize(IvSize + text.size() + 16);
  std::copy(iv, iv + IvSize, reinterpret_cast<unsigned char*>(bytes.data()));
  auto* out = reinterpret_cast<unsigned char*>(bytes.data()) + IvSize;
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < text.size(); offset += LargestChunk) {
    const std::size_t chunk = std::min(LargestChunk, text.size() - offset);
    int length = 0;
    if (EVP_EncryptUpdate(context.get(), out + written, &length,
                          reinterpret_cast<const unsigned char*>(text.data()) + offset, int(chunk)) != 1) {
      error = "the AES cipher failed";
      return false;
    }
    // Counted apart from offset, because the cipher gives out whole blocks only and holds the rest
    // until the final call.
    written += std::size_t(length);
  }
  int last = 0;
  if (EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1) {
    error = "the AES cipher failed";
    return false;
  }
  bytes.resize(IvSize + written + std::size_t(last));
  return true;
}

bool SaveSystem::Decrypt(std::string_view bytes, const SaveKey& key, std::string& text, std::string& error) {
  // Even an empty text encrypts to one full block of padding, so a shorter file cannot be a
  // complete save.
  if (bytes.size() < IvSize + 16) {
    error = "the file is too short to be a save (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  const std::size_t cipherSize = bytes.size() - IvSize;
  if (cipherSize % 16 != 0) {
    error = "the file is cut short or damaged (its " + std::to_string(cipherSize) +
            " encrypted bytes are not whole 16-byte blocks)";
    return false;
  }
  const auto* iv = reinterpret_cast<const unsigned char*>(bytes.data());
  CipherContext context = NewContext();
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Bytes.data(), iv) != 1) {
    error = "cannot start the AES cipher";
    return false;
  }
  text.resize(cipherSize + 16);
  auto* out = reinterpret_cast<unsigned char*>(text.data());
  const auto* in = iv + IvSize;
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < cipherSize; offset += LargestChunk) {
    const std::size_t chunk = std::min(LargestChunk, cipherSize - offset);
    int length = 0;
    if (EVP_DecryptUpdate(context.get(), out + written, &length, in + offset, int(chunk)) != 1) {
      error = "the AES cipher failed";
      return false;
    }
    written += std::size_t(length);
  }
  int last = 0;
  // The final call checks and removes the padding, so success is known only here. Until then, text
  // holds unconfirmed output, and the callers use it only after true.
  if (EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1) {
    error = "the file does not decrypt (bad padding: a different key, or the file is damaged)";
    return false;
  }
  text.resize(written + std::size_t(last));
  return true;
}

bool SaveSystem::ReportSaveFailure(std::string_view filename, const std::string& error) {
  Log::Error("Cannot save " + FilePath(filename).string() + ": " + error);
  return false;
}

bool SaveSystem::SaveText(std::string_view text, std::string_view filename, WriteFailure* failure) {
  if (!_savedKey) return ReportSaveFailure(filename, "no save-file key is set");
  std::string bytes;
  std::string error;
  if (!Encrypt(text, *_savedKey, bytes, error)) return ReportSaveFailure(filename, error);
  // The backup written here is the one LoadText turns to when the main file is missing or
  // unreadable.
  if (!AtomicFile::WriteKeepingBackup(FilePath(filename), BackupPath(filename), bytes.data(), bytes.size(), error,
                                      _syncWrites, failure))
    return ReportSaveFailure(filename, error);
  // Clears whatever an earlier save may have left in the caller's variable.
  if (failure) *failure = WriteFailure::None;
  return true;
}

// The key is used without a test, so callers must have checked _savedKey, as LoadText does.
bool SaveSystem::TryLoad(const std::filesystem::path& file, const TextReader& read, std::string& error) {
  std::string bytes;
  if (!AtomicFile::Read(file, bytes, error)) return false;
  std::string text;
  if (!Decrypt(bytes, *_savedKey, text, error)) return false;
  // The reader has the last word: a file that decrypts but whose text it refuses counts as
  // unreadable too.
  return read(text, error);
}

// Unlike MoveAside, this leaves the original where it is. Both return the new path, or an empty
// one after logging the failure.
std::filesystem::path SaveSystem::KeepCopyAside(const std::filesystem::path& file) {
  const std::filesystem::path target = SetAsideName::For(file, ".corrupt");
  std::string bytes;
  std::string error;
  if (!AtomicFile::Read(file, bytes, error) || !AtomicFile::Write(target, bytes, error, _syncWrites)) {
    Log::Error("Cannot keep a copy of the save " + file.string() + ": " + error);
    return {};
  }
  return target;
}

std::filesystem::path SaveSystem::MoveAside(const std::filesystem::path& file) {
  const std::filesystem::path target = SetAsideName::For(file, ".corrupt");
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error("Cannot move the unreadable save " + file.string() + " aside: " + ec.message());
    return {};
  }
  return target;
}

// Returns the path of the file that was loaded, or an empty path when there was none. The reader
// may run twice, on the main file and then on the backup, so it must not build on what a refused
// first run left.
std::filesystem::path SaveSystem::LoadText(std::string_view filename, const TextReader& read) {
  const std::filesystem::path file = FilePath(filename);
  const std::filesystem::path backup = BackupPath(filename);
  AtomicFile::RemoveLeftovers(file);
  std::error_code ec;
  const bool hasFile = std::filesystem::exists(file, ec);
  const bool hasBackup = std::filesystem::exists(backup, ec);
  // With neither file there is simply no save yet, so nothing is logged.
  if (!hasFile && !hasBackup) return {};
  // Tested before any file is tried: a missing key setting says nothing about the files, and going
  // on would have no key to decrypt them with.
  if (!_savedKey) {
    Log::Error("Cannot load " + file.string() + ": no save-file key is set");
    return {};
  }
  std::string error;
  if (hasFile) {
    if (TryLoad(file, read, error)) return file;
    // The file is moved before the message is written so that the log can give its new name. If
    // the move fails, loading still goes on to the backup.
    const std::filesystem::path aside = MoveAside(file);
    Log::Error("The save " + file.string() + " cannot be read: " + error +
               (aside.empty() ? std::string() : "; it is kept as " + aside.filename().string()));
  } else {
    Log::Warning("The save " + file.string() + " is missing; trying its backup");
  }
  // Uses the answer from the start of the load; without a backup the messages above are the whole
  // report.
  if (!hasBackup) return {};
  if (TryLoad(backup, read, error)) {
    Log::Warning("Loaded the backup save " + backup.string());
    return backup;
  }
  const std::filesystem::path aside = MoveAside(backup);
  Log::Error("The backup save " + backup.string() + " cannot be read either: " + error +
             (aside.empty() ? std::string() : "; it is kept as " + aside.filename().string()));
  return {};
}

}  // namespace Stonemere
