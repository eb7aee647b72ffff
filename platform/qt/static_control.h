// Labels for screen readers: a control is named by the Static text control made just
// before it in the same window, as a dialog template sets a label before its field.
#pragma once

#include <QString>

class QWidget;

// That label's text as shown, without its "&" mark; empty when the widget made before is
// no Static text control, or there is none.
QString LabelBefore(QWidget* widget);
