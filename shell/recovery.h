// The recovery file: while the program runs, what Save would write and the current
// worksheet's name are kept in a file of this run's own, so that a run that ends without
// its frame being closed (killed, crashed, its display gone) loses nothing typed. A normal
// end removes the file; the next start offers one that no running instance holds.
#pragma once

// Writes this run's recovery file, made at the first call in
// $XDG_STATE_HOME/orlimo/ (~/.local/state/orlimo/ when that is unset or not absolute):
// after each line typed, each Open, New and Save.
void KeepRecovery();
// The normal end: this run's recovery file goes.
void EndRecovery();
// The end of a session: this run's recovery file stays, let go, as a crash leaves it.
void LeaveRecovery();
// At start: a recovery file left by a run that did not end normally, and held by no running
// instance, is offered in a question owned by the frame. Yes replays its variables, sets the
// worksheet's name back and marks the title "(recovered)"; true then. No removes the file.
bool RestoreLeftSession();
