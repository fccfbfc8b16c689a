// The machine as it was before a custom action changed it, kept so that Windows Installer's
// rollback can give it back: in Orvanel's own folder for it, %ProgramData%\Orvanel.Rollback,
// made with the own places' security.
#pragma once

#include <functional>
#include <string>

namespace orvanel {

// Under the logon state's lock: drops what an earlier action left saved, runs check (which must
// change nothing), saves the state of every place (machine_places.h), runs change, then keeps a
// mark of what each place holds after it (MarkOf, place_state.h). Raises what check or change
// raise, or the error of a place that cannot be read or saved; with nothing saved when check fails.
void ChangeWithMachineSaved(const std::function<void()>& check,
                            const std::function<void()>& change);

// The rollback, under the logon state's lock: gives each place back the state it had before the
// action, unless someone changed it since the action ended (it then no longer holds what the
// action left: it is theirs); a place the action made goes. Every place that fails is told to
// report and the others are still put back; the saved state is dropped once all are back. Nothing
// saved is nothing to do. Raises only when the saved state cannot be read.
void PutSavedMachineBack(const std::function<void(const std::string&)>& report);

// The commit, under the logon state's lock: the action's result stands, the saved state goes.
void DropSavedMachine();

} // namespace orvanel
