// The system window classes of the presentation, registered once at start.
#pragma once

void RegisterEditClass();
void RegisterMdiClientClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterDialogClass();
