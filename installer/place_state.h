// What a place of the custom actions holds, read and put back.
#pragma once

#include "installer/machine_places.h"

#include <cstdint>
#include <vector>

namespace orvanel {

// Whether the place exists, and for a value its type and data, for a file its bytes.
struct PlaceState {
    bool exists = false;
    std::uint32_t type = 0;
    std::vector<unsigned char> data;

    bool operator==(const PlaceState& other) const {
        return exists == other.exists && type == other.type && data == other.data;
    }
};

// The place's state now. Raises orvanel::Error when it cannot be read (a file that is no plain
// file is refused).
[[nodiscard]] PlaceState StateOf(const Place& place);
// What is kept of the state an action left, to know whether someone changed the place since:
// for a file its size and the time it was last written (every replacement is a new file), read
// without its bytes; for any other place its state with the data replaced by an 8-byte digest.
// Raises as StateOf.
[[nodiscard]] PlaceState MarkOf(const Place& place);

// Gives the place the state: a folder or key made (Orvanel's own with the own places' security)
// or removed when empty, a value written or deleted, a file replaced whole or deleted, the verb
// registered or removed. Raises orvanel::Error when that fails.
void PutState(const Place& place, const PlaceState& state);

} // namespace orvanel
