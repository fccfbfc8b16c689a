// The logon screens of Windows 7 and later, which ignore the classic logon desktop's values.
#pragma once

#include "logon_screen/logon_screen_kind.h"
#include "logon_screen/logon_screen_picture.h"
#include "logon_screen/rows_on_a_thread.h"
#include "picture/laid_out_canvas.h"
#include "platform/file_bytes.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"
#include "wallpaper/logon_values.h"

#include <optional>
#include <string>

namespace orvanel {

// One apply of the picture at path to the logon screen of the running Windows, as its version
// reads it, laid out on the screen as the options lay it out on the classic logon desktop (the
// layout of logon_screen_picture.h). Nothing happens on Windows that show the classic logon
// desktop or offer no setting (Vista). An empty path, or one that names no picture Orvanel can
// read (the classic values take any path), gives back what the first apply found.
class LogonScreenUpdate {
public:
    LogonScreenUpdate(const std::wstring& path, const LogonOptions& options);
    LogonScreenUpdate(const LogonScreenUpdate&) = delete;
    LogonScreenUpdate& operator=(const LogonScreenUpdate&) = delete;

    // What the logon screen takes of a JPEG while it is converted: the decoded rows of its
    // canvas and what the decoding saw, and the file's bytes too where the logon screen covers
    // the screen with a clean file itself.
    const JpegSharing& Sharing() const { return sharing_; }
    // Puts the picture in place; a JPEG is taken from its conversion with Sharing().
    void Apply();

private:
    bool CoversTheScreenItself() const;
    std::optional<std::vector<unsigned char>> PreparePicture();
    std::vector<unsigned char> EncodedCanvas(const RgbImage& canvas) const;

    LogonScreenKind kind_;
    std::wstring path_;
    ScreenSize screen_;
    CanvasLayout layout_;
    std::optional<LaidOutCanvas> canvas_;
    std::optional<RowsOnAThread> canvasRows_; // the conversion's rows on their way to canvas_
    FileBytes jpeg_;
    JpegDecodingFacts facts_;
    JpegSharing sharing_;
};

} // namespace orvanel
