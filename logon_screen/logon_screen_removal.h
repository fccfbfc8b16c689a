// Taking Orvanel's picture off the newer logon screens, from the record of what was there.
#pragma once

namespace orvanel {

// Gives back what the record says was there, touching only the fixed set of places Orvanel can
// write (logon_screen_places.h): each value the record holds only while it still holds what
// Orvanel wrote (a value the record does not hold is never touched, whatever it holds), each
// created key and folder only when empty, each original picture deleted from where it was kept
// only once it is back. Every step is checked; the first that fails raises, and the record keeps
// what is still to do, so that another removal can finish the job.
void RemoveLogonScreenPicture();
// Checks, changing nothing, what RemoveLogonScreenPicture will need: the record can be written,
// the own folder is Orvanel's, and each file it replaces or deletes can be. Raises the error the
// removal would raise.
void CheckLogonScreenRemovable();

} // namespace orvanel
