// WinHelp: the program's own help viewer, one top-level window of Qt's own per process.
// It reads the help file afresh for each request: HTML whose <section id> elements are
// the topics (the first is the contents), with a context number and search keywords as
// attributes. Help on using the viewer is a page of the program's resources.
#include "platform/help.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "platform/core/message_box.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"

namespace {

struct HelpTopic {
    QString id;
    QString title;
    QString page; // the section's own HTML
    int context = 0;
    QStringList keywords;
};

struct HelpFile {
    QString title;
    QList<HelpTopic> topics;
};

constexpr QRegularExpression::PatternOptions HtmlPattern =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

QString PlainTextOf(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString AttributeOf(const QString& attributes, const QString& name)
{
    QRegularExpression pattern("(?:^|\\s)" + QRegularExpression::escape(name) + "\\s*=\\s*\"([^\"]*)\"", HtmlPattern);
    return PlainTextOf(pattern.match(attributes).captured(1));
}

HelpTopic TopicOf(const QString& attributes, const QString& page)
{
    static const QRegularExpression heading("<h1[^>]*>(.*?)</h1>", HtmlPattern);
    HelpTopic topic;
    topic.id = AttributeOf(attributes, "id");
    topic.title = PlainTextOf(heading.match(page).captured(1));
    topic.page = page;
    topic.context = AttributeOf(attributes, "data-context").toInt();
    for (const QString& keyword : AttributeOf(attributes, "data-keywords").split(';', Qt::SkipEmptyParts))
        if (!keyword.trimmed().isEmpty())
            topic.keywords.append(keyword.trimmed());
    if (topic.title.isEmpty())
        topic.title = topic.id;
    return topic;
}

HelpFile ParseHelpFile(const QString& text)
{
    static const QRegularExpression title("<title>(.*?)</title>", HtmlPattern);
    static const QRegularExpression section("<section(\\s[^>]*)>(.*?)</section>", HtmlPattern);
    static const QRegularExpression comment("<!--.*?-->", HtmlPattern);
    const QString html = QString(text).remove(comment);
    HelpFile help{PlainTextOf(title.match(html).captured(1)), {}};
    for (const QRegularExpressionMatch& match : section.globalMatch(html)) {
        HelpTopic topic = TopicOf(match.captured(1), match.captured(2));
        if (!topic.id.isEmpty())
            help.topics.append(topic);
    }
    return help;
}

// The help file's topics, or what is wrong with it.
QString LoadHelpFile(const char* path, HelpFile* help)
{
    QFile file(QFile::decodeName(path ? path : ""));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    *help = ParseHelpFile(QString::fromUtf8(file.readAll()));
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return help->topics.isEmpty() ? "it holds no help topics" : QString();
}

// A file that cannot be read, or that holds no topic, is named in a message box.
bool ReadHelpFile(HWND owner, const char* path, HelpFile* help)
{
    QString problem = LoadHelpFile(path, help);
    if (problem.isEmpty())
        return true;
    std::string text = std::string("Cannot open the help file ") + (path ? path : "") + ": " + problem.toStdString();
    MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

const QUrl UsingHelpUrl("viewer:using-help");

QUrl TopicUrl(const QString& id)
{
    return QUrl("topic:" + id);
}

QUrl ContentsUrl(const HelpFile& help)
{
    return TopicUrl(help.topics.front().id);
}

// The first topic that passes the test, or else the contents.
template <typename Test>
const HelpTopic& TopicWhere(const HelpFile& help, Test test)
{
    auto topic = std::find_if(help.topics.begin(), help.topics.end(), test);
    return topic == help.topics.end() ? help.topics.front() : *topic;
}

// Serves the pages: topics of the help file by their id, and the page on using help.
class TopicBrowser : public QTextBrowser {
public:
    HelpFile help;

    // An id that the file lacks shows the contents.
    QString PageOf(const QString& id) const
    {
        if (help.topics.isEmpty())
            return {};
        return TopicWhere(help, [&id](const HelpTopic& topic) { return topic.id == id; }).page;
    }

protected:
    QVariant loadResource(int type, const QUrl& url) override
    {
        if (url.scheme() == "topic")
            return PageOf(url.path());
        if (url.scheme() == UsingHelpUrl.scheme())
            return QString(UsingHelpPage);
        return QTextBrowser::loadResource(type, url);
    }
};

class HelpViewer : public QWidget {
public:
    HelpViewer();
    void SetHelpFile(const HelpFile& help);
    void ShowPage(const QUrl& url);
    void ShowContext(int context);
    void OpenSearch(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BringToFront();
    void ShowLink(const QUrl& url);
    void FillKeywords();
    void SelectKeyword(const QString& key);
    void MoveKeyword(int step);
    void ShowChosenKeyword();

    TopicBrowser* browser;
    QWidget* searchPanel;
    QLineEdit* searchField;
    QListWidget* keywordList;
    QPushButton* contentsButton;
    QPushButton* searchButton;
};

HelpViewer::HelpViewer()
    : QWidget(nullptr, Qt::Window), browser(new TopicBrowser), searchPanel(new QWidget), searchField(new QLineEdit),
      keywordList(new QListWidget), contentsButton(new QPushButton("&Contents")),
      searchButton(new QPushButton("&Search"))
{
    setObjectName("helpViewer");
    setWindowTitle("Help");
    resize(760, 560);
    auto* backButton = new QPushButton("&Back");
    auto* usingHelpButton = new QPushButton("&Using Help");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {contentsButton, searchButton, backButton, usingHelpButton})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* searchLabel = new QLabel("&Type a word, or choose one from the list:");
    searchLabel->setWordWrap(true);
    searchLabel->setBuddy(searchField);
    auto* searchLayout = new QVBoxLayout(searchPanel);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchField);
    searchLayout->addWidget(keywordList);
    searchPanel->hide();
    searchField->setObjectName("helpSearchField");
    keywordList->setObjectName("helpKeywords");
    browser->setObjectName("helpBrowser");
    browser->setOpenLinks(false);

    auto* splitter = new QSplitter;
    splitter->addWidget(searchPanel);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    searchButton->setCheckable(true);
    backButton->setEnabled(false);
    connect(contentsButton, &QPushButton::clicked, this, [this] { ShowPage(ContentsUrl(browser->help)); });
    connect(searchButton, &QPushButton::toggled, searchPanel, &QWidget::setVisible);
    connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(browser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(usingHelpButton, &QPushButton::clicked, this, [this] { ShowPage(UsingHelpUrl); });
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpViewer::ShowLink);
    connect(searchField, &QLineEdit::textChanged, this, &HelpViewer::SelectKeyword);
    connect(searchField, &QLineEdit::returnPressed, this, &HelpViewer::ShowChosenKeyword);
    connect(keywordList, &QListWidget::itemActivated, this, &HelpViewer::ShowChosenKeyword);
    searchField->installEventFilter(this);
    SetHelpFile({});
}

void HelpViewer::SetHelpFile(const HelpFile& help)
{
    browser->help = help;
    setWindowTitle(help.title.isEmpty() ? "Help" : help.title);
    contentsButton->setEnabled(!help.topics.isEmpty());
    searchButton->setEnabled(!help.topics.isEmpty());
    FillKeywords();
}

void HelpViewer::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// The same page again is read afresh: the help file may have changed since.
void HelpViewer::ShowPage(const QUrl& url)
{
    if (browser->source() == url)
        browser->reload();
    else
        browser->setSource(url, QTextDocument::HtmlResource);
    BringToFront();
}

void HelpViewer::ShowContext(int context)
{
    auto hasContext = [context](const HelpTopic& topic) { return topic.context != 0 && topic.context == context; };
    ShowPage(TopicUrl(TopicWhere(browser->help, hasContext).id));
}

void HelpViewer::OpenSearch(const QString& key)
{
    ShowPage(browser->source().isEmpty() ? ContentsUrl(browser->help) : browser->source());
    searchButton->setChecked(true);
    // The list can scroll to a keyword only once it has its size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    searchField->setText(key);
    SelectKeyword(key);
    searchField->setFocus();
}

// Links inside a topic name other topics as "#id".
void HelpViewer::ShowLink(const QUrl& url)
{
    ShowPage(TopicUrl(url.hasFragment() ? url.fragment() : url.path()));
}

// Every topic's title and keywords, in alphabetical order; a keyword that several topics
// share is told apart by their titles.
void HelpViewer::FillKeywords()
{
    struct Entry {
        QString keyword;
        const HelpTopic* topic;
    };
    QList<Entry> entries;
    QHash<QString, int> uses;
    for (const HelpTopic& topic : browser->help.topics)
        for (const QString& keyword : QStringList(topic.title) + topic.keywords) {
            entries.append({keyword, &topic});
            uses[keyword.toLower()]++;
        }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.keyword.compare(b.keyword, Qt::CaseInsensitive) < 0;
    });
    keywordList->clear();
    for (const Entry& entry : entries) {
        bool shared = uses[entry.keyword.toLower()] > 1;
        auto* item = new QListWidgetItem(shared ? entry.keyword + " (" + entry.topic->title + ")" : entry.keyword);
        item->setData(Qt::UserRole, entry.topic->id);
        keywordList->addItem(item);
    }
}

void HelpViewer::SelectKeyword(const QString& key)
{
    for (int row = 0; row < keywordList->count(); ++row)
        if (keywordList->item(row)->text().startsWith(key, Qt::CaseInsensitive)) {
            keywordList->setCurrentRow(row);
            keywordList->scrollToItem(keywordList->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    keywordList->setCurrentRow(-1);
}

void HelpViewer::MoveKeyword(int step)
{
    int row = std::clamp(keywordList->currentRow() + step, 0, keywordList->count() - 1);
    keywordList->setCurrentRow(row);
}

void HelpViewer::ShowChosenKeyword()
{
    if (QListWidgetItem* item = keywordList->currentItem())
        ShowPage(TopicUrl(item->data(Qt::UserRole).toString()));
}

// Up and Down in the search field walk the keyword list.
bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchField && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            MoveKeyword(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPointer<HelpViewer> Viewer;

// The viewer carries the icon of the window it was asked from: the program's own.
HelpViewer* TheViewer(HWND owner)
{
    if (!Viewer)
        Viewer = new HelpViewer;
    if (QWidget* top = TopLevelWidgetOf(owner))
        Viewer->setWindowIcon(top->windowIcon());
    return Viewer;
}

// The search key comes as a pointer to a text, or none.
QString SearchKeyOf(uintptr_t data)
{
    return data ? TextFromWindows1252(reinterpret_cast<const char*>(data)) : QString();
}

// The commands that show the help file's topics read it first.
BOOL ShowFromFile(HWND owner, const char* helpFile, UINT command, uintptr_t data)
{
    HelpFile help;
    if (!ReadHelpFile(owner, helpFile, &help))
        return FALSE;
    HelpViewer* viewer = TheViewer(owner);
    viewer->SetHelpFile(help);
    switch (command) {
    case HELP_CONTENTS:   viewer->ShowPage(ContentsUrl(help)); break;
    case HELP_CONTEXT:    viewer->ShowContext(static_cast<int>(data)); break;
    case HELP_PARTIALKEY: viewer->OpenSearch(SearchKeyOf(data)); break;
    }
    return TRUE;
}

// Help on help needs no file; a readable one gives the viewer its title and its topics,
// so that the window keeps one title, the help file's own.
void ShowUsingHelp(HWND owner, const char* helpFile)
{
    HelpFile help;
    HelpViewer* viewer = TheViewer(owner);
    if (helpFile && LoadHelpFile(helpFile, &help).isEmpty())
        viewer->SetHelpFile(help);
    viewer->ShowPage(UsingHelpUrl);
}

} // namespace

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, uintptr_t data)
{
    switch (command) {
    case HELP_CONTENTS:
    case HELP_CONTEXT:
    case HELP_PARTIALKEY: return ShowFromFile(owner, helpFile, command, data);
    case HELP_HELPONHELP: ShowUsingHelp(owner, helpFile); return TRUE;
    case HELP_QUIT:       delete Viewer; return TRUE;
    }
    return FALSE;
}
