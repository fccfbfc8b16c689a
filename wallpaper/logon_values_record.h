// The five logon values changed as one transaction, with the record of what they held before
// Orvanel first changed them and what it last left in them, kept under
// HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonDesktop (in the machine's own registry view), so that
// the uninstall gives the administrator's values back.
#pragma once

#include "platform/registry.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// A value's state: its type and data, or none when it does not exist.
using ValueState = std::optional<RegistryValue>;

// One change of a logon value: its name and what it becomes, texts in UTF-16 (none: it is
// deleted).
struct LogonValueChange {
    std::string name;
    ValueState after;
};

// The changes made in their order as one transaction, which stays open until Commit. First it
// undoes what an earlier run left unfinished; then it records the state of each value it changes
// for the first time, journals what each holds now and makes the changes. A change that fails is
// undone at once and raises the registry's error (the first change's when the logon desktop key
// cannot be opened, before anything is recorded). Commit notes the changes as what Orvanel last
// left and drops the journal; a transaction that ends without it puts every value back as the
// journal found it and forgets what it recorded first, so that a later step of the same run that
// fails leaves the values as before. When the undoing fails, the journal stays and the next run
// undoes it, as it does after a run that ended early.
class LogonValuesChange {
public:
    explicit LogonValuesChange(const std::vector<LogonValueChange>& changes);
    LogonValuesChange(const LogonValuesChange&) = delete;
    LogonValuesChange& operator=(const LogonValuesChange&) = delete;
    ~LogonValuesChange();

    void Commit();

private:
    void Undo() noexcept;

    std::vector<LogonValueChange> changes_;
    std::vector<std::string> firstRecorded_; // the values whose state this run recorded first
    bool open_ = false;
};

// The changes as one transaction committed at once: a failed change raises and the values are as
// before.
void ChangeLogonValues(const std::vector<LogonValueChange>& changes);

// Undoes what an earlier run left unfinished, as ChangeLogonValues does first. Raises when that
// fails.
void FinishUnfinishedLogonValues();

// Whether the record can be given back: the logon desktop key and the record can be written.
// Raises the registry's error naming what cannot.
void CheckLogonValuesRestorable();

// For the uninstall: undoes what an earlier run left unfinished, then gives each value Orvanel
// changed back its recorded state while it still holds what Orvanel last left there, leaves the
// others alone, and deletes the record. Values it never changed are not touched. Raises when a
// step fails; the record then keeps what is still to do.
void RestoreLogonValues();

} // namespace orvanel
