// The kind of a picture by its path's extension, under the user's locale.
#include "picture/picture_kind.h"

#include "platform/ansi_path.h"

#include <windows.h>

namespace orvanel {

PictureKind PictureKindOf(const std::wstring& path) {
    const std::wstring::size_type last = path.find_last_of(L".\\:");
    if (last == std::wstring::npos || path[last] != L'.') return PictureKind::None;
    const std::wstring extension = path.substr(last);
    for (const PictureExtension& known : kPictureExtensions) {
        if (::lstrcmpiW(extension.c_str(), ToWide(known.extension).c_str()) == 0) return known.kind;
    }
    return PictureKind::None;
}

PictureKind PictureKindOf(const std::string& path) {
    return PictureKindOf(ToWide(path));
}

} // namespace orvanel
