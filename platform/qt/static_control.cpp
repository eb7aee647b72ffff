// The "Static" system class: left-aligned text that wraps at words and underlines its "&"
// mnemonic, a black frame (a line when it is one unit thin), or an icon of the program's
// resources at its own size. It takes no focus and no keys. Screen readers read a text
// control as a label, and it names the control made right after it.
#include "platform/qt/static_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <cstdlib>

#include "platform/dialogs.h"
#include "platform/qt/created_place.h"
#include "platform/qt/fonts.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/windows1252.h"

namespace {

constexpr LONG StaticKind = 0x000F;
constexpr int IconSize = 32; // the program's icons are 32 by 32

// The text as shown: "&" marks the next character, "&&" is one "&".
QString WithoutMnemonic(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && ++i == text.size())
            break;
        shown.append(text.at(i));
    }
    return shown;
}

class StaticWidget : public QWidget {
public:
    StaticWidget(HWND window, LONG style, QWidget* parent)
        : QWidget(parent), window_(window), kind_(style & StaticKind) {}

    bool IsText() const { return kind_ != SS_ICON && kind_ != SS_BLACKFRAME; }

    // With its "&" mark.
    QString Text() const
    {
        char text[256];
        SendMessage(window_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return TextFromWindows1252(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        switch (kind_) {
        case SS_ICON:       DrawTheIcon(); break;
        case SS_BLACKFRAME: DrawFrame(); break;
        default:            DrawText(); break;
        }
    }

private:
    // Qt counts the "&" when it wraps a text with a mnemonic: a text that fits on one line
    // without it is drawn unwrapped.
    void DrawText()
    {
        QPainter painter(this);
        QString shown = Text();
        bool fits = fontMetrics().horizontalAdvance(WithoutMnemonic(shown)) <= width();
        int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | (fits ? 0 : Qt::TextWordWrap);
        style()->drawItemText(&painter, rect(), flags, palette(), true, shown, QPalette::WindowText);
    }

    void DrawFrame()
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    // The icon's name is the control's text, "#1" for icon 1.
    void DrawTheIcon()
    {
        char name[16];
        SendMessage(window_, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
        HICON icon = name[0] == '#' ? LoadIcon(nullptr, MAKEINTRESOURCE(std::strtoul(name + 1, nullptr, 10))) : nullptr;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        DrawIcon(dc, 0, 0, icon);
        EndPaint(window_, &paint);
    }

    HWND window_;
    LONG kind_;
};

// A text control reads as a label with its text as shown.
class StaticTextAccessible : public QAccessibleWidget {
public:
    explicit StaticTextAccessible(StaticWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return WithoutMnemonic(static_cast<StaticWidget*>(widget())->Text());
        return QAccessibleWidget::text(kind);
    }
};

// Frames and icons are left to Qt's own interface for a widget.
QAccessibleInterface* AccessibleStatic(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<StaticWidget*>(object);
    return widget && widget->IsText() ? new StaticTextAccessible(widget) : nullptr;
}

LRESULT CreateStatic(HWND window, const CREATESTRUCT* create)
{
    auto* widget = new StaticWidget(window, create->style, ContainerOf(create->hwndParent));
    QRect place = PlaceAskedFor(*create);
    if ((create->style & StaticKind) == SS_ICON)
        place.setSize(QSize(IconSize, IconSize));
    widget->setGeometry(place);
    widget->setVisible(create->style & WS_VISIBLE);
    AttachWidget(window, widget);
    SetControlFont(widget, StockSystemFont());
    return 0;
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return CreateStatic(window, reinterpret_cast<const CREATESTRUCT*>(lParam));
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT: widget->update(); break;
    case WM_SETFONT: SetControlFont(widget, reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFontOf(widget));
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

void RegisterStaticClass()
{
    RegisterSystemClass("Static", StaticProc);
    QAccessible::installFactory(AccessibleStatic);
}

QString LabelBefore(QWidget* widget)
{
    if (!widget->parentWidget())
        return {};
    const QObjectList& siblings = widget->parentWidget()->children();
    for (qsizetype at = siblings.indexOf(widget) - 1; at >= 0; --at) {
        if (!siblings.at(at)->isWidgetType())
            continue;
        auto* label = dynamic_cast<StaticWidget*>(siblings.at(at));
        return label && label->IsText() ? WithoutMnemonic(label->Text()) : QString();
    }
    return {};
}
