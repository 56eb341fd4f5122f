/*
 * Reads and writes one line of text kept in a small file. Reading opens only a regular file whose
 * size fits the limit. Writing makes any missing folders, then saves through the document's
 * durable replace.
 */
#include "app/core/kept_text.h"

#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"

std::optional<std::string> ReadKeptText(const std::string& path, long long maxBytes) {
  if (path.empty()) return std::nullopt;
  long long size = 0;
  const platform::ScopedFd file(platform::OpenRegularFile(path, &size));
  if (file.Get() < 0 || size > maxBytes) return std::nullopt;
  // The extra byte lets a file that grew after its size was taken show up as got > maxBytes.
  std::string text(static_cast<std::size_t>(maxBytes) + 1, '\0');
  const long long got = platform::ReadUpTo(file.Get(), text.data(), text.size());
  if (got < 0 || got > maxBytes) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

bool KeepText(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) return false;
  if (slash > 0 && !platform::MakeFolders(path.substr(0, slash))) return false;
  // The one durable replace the program saves with.
  return CXmlDocument::SaveFile(platform::Utf8ToWide(path), platform::Utf8ToWide(text + "\n"), nullptr, nullptr);
}
