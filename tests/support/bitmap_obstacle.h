// What keeps a converted bitmap from being replaced, put in its way for a test and undone at
// the end.
#pragma once

#include "platform/handles.h"
#include "support/immutable_flag.h"

#include <memory>
#include <ostream>
#include <string>

namespace orvanel::test {

enum class Obstacle {
    DiskFull, // the bitmap's folder lies on a disk too small for it (the test picks the folder)
    BitmapHeldOpen,
    BitmapImmutable,
    FolderImmutable,
};

const char* NameOf(Obstacle obstacle);
void PrintTo(Obstacle obstacle, std::ostream* out);

// Puts obstacle in the way of the bitmap at bitmapPath, in folder, for the object's lifetime.
// Throws when it cannot.
class ObstacleInTheWay {
public:
    ObstacleInTheWay(Obstacle obstacle, const std::string& bitmapPath, const std::string& folder);

private:
    CloseHandleOnExit holder_;
    std::unique_ptr<ImmutableFlag> immutable_;
};

} // namespace orvanel::test
