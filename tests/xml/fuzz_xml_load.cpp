// Untrusted file bytes through load, parse, save and load again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"

// Writes the fuzz bytes to a file, then runs load, parse, save and a second load; it checks
// nothing itself, so only a crash or a sanitizer report marks an input as bad.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The folder is made once per process and reused by every run; if mkdtemp fails, the files go
  // straight into /tmp.
  static const std::string dir = [] {
    char templ[] = "/tmp/korvane_fuzz_xml_XXXXXX";
    const char* made = mkdtemp(templ);
    return std::string(made ? made : "/tmp");
  }();
  const std::string in = dir + "/in.xml";
  const std::string out = dir + "/out.xml";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    // An input file that cannot be created skips the run.
    return 0;
  }
  CXmlDocument doc;
  if (CXmlDocument::LoadFile(platform::Utf8ToWide(in), &doc.m_nFlags, &doc.m_strLog, doc.m_strText)) {
    doc.ParseText();
    CXmlDocument::SaveFile(platform::Utf8ToWide(out), doc.m_strText, &doc.m_nFlags, &doc.m_strLog);
    CXmlDocument again;
    // The second load reads back what SaveFile wrote, so the saved form is loaded too; its result
    // is not looked at.
    CXmlDocument::LoadFile(platform::Utf8ToWide(out), &again.m_nFlags, &again.m_strLog, again.m_strText);
  }
  return 0;
}
