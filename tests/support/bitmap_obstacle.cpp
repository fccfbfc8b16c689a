// What keeps a converted bitmap from being replaced, put in its way for a test and undone at
// the end.
#include "support/bitmap_obstacle.h"

#include <windows.h>

#include <stdexcept>

namespace orvanel::test {

// Turns an Obstacle value into a condition on disk that lasts as long as the object. The
// constructor fills at most one of two owning members, a file handle or an immutable flag, whose
// destruction undoes it; the name functions label the value in test output.
const char* NameOf(Obstacle obstacle) {
    switch (obstacle) {
    case Obstacle::DiskFull: return "DiskFull";
    case Obstacle::BitmapHeldOpen: return "BitmapHeldOpen";
    case Obstacle::BitmapImmutable: return "BitmapImmutable";
    case Obstacle::FolderImmutable: return "FolderImmutable";
    }
    return "";
}

void PrintTo(Obstacle obstacle, std::ostream* out) {
    *out << NameOf(obstacle);
}

ObstacleInTheWay::ObstacleInTheWay(Obstacle obstacle, const std::string& bitmapPath,
                                   const std::string& folder) {
    switch (obstacle) {
    case Obstacle::DiskFull: break;
    case Obstacle::BitmapHeldOpen:
        // Share mode 0 refuses other opens of the bitmap while the handle lives. OPEN_EXISTING
        // means the bitmap must already be there.
        holder_.Reset(
            ::CreateFileA(bitmapPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!holder_) throw std::runtime_error("cannot hold " + bitmapPath + " open");
        break;
    case Obstacle::BitmapImmutable: immutable_ = std::make_unique<ImmutableFlag>(bitmapPath); break;
    case Obstacle::FolderImmutable: immutable_ = std::make_unique<ImmutableFlag>(folder); break;
    }
}

} // namespace orvanel::test
