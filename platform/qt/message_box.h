// Message boxes on the desktop: the core's MessageBox shows them through this.
#pragma once

// Points the core's message box hook at the desktop's boxes.
void RouteMessageBoxes();
