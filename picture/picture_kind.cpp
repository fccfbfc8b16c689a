// The kind of a picture by its path's extension, under the user's locale.
#include "picture/picture_kind.h"

#include "platform/ansi_text.h"
#include "platform/system_text.h"

#include <windows.h>

namespace orvanel {

PictureKind PictureKindOf(const std::string& path) {
    const std::string extension = ExtensionOf(path, IsAnsiLeadByte);
    for (const PictureExtension& known : kPictureExtensions) {
        if (::lstrcmpiA(extension.c_str(), known.extension) == 0) return known.kind;
    }
    return PictureKind::None;
}

} // namespace orvanel
