// The code page of the program's texts, and their way to and from the system's UTF-16.
#pragma once

#include <string>

namespace orvanel {

// The code page the program's texts are built in: the ANSI code page when it holds the texts of
// the user's language (code page 932 for Japanese, any for English), else UTF-8. So on code page
// 932 a Japanese text is the Shift-JIS of its table, byte for byte.
unsigned TextCodePage();
// Whether a byte opens a double-byte character of the text code page (never in UTF-8, whose
// bytes after the first are never "|", "&", "." or any other ASCII character).
bool IsTextLeadByte(unsigned char byte);

// A text in UTF-16, for the wide functions through which every text reaches the screen.
std::wstring WideText(const std::string& text);
// UTF-16 (a path, a system message) as a text, the characters the code page lacks replaced as
// the system chooses: for showing only.
std::string TextOfWide(const std::wstring& wide);
// A text of the ANSI code page (a path, a value's name) as a text: itself when the text code
// page is the ANSI code page.
std::string TextOfAnsi(const std::string& ansi);

} // namespace orvanel
