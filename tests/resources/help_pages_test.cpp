// The help pages compiled into the program, in English and in each
// translation: both help files are there, every link and picture of every
// page leads somewhere, every page can be reached from its index, and each
// translation has every page, in its own language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

QString PagePath(const QString& page) { return QStringLiteral(":/help/") + page; }

QString ReadPage(const QString& page) {
  QFile file(PagePath(page));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The folders of the translated pages, below :/help.
const char* const kTranslations[] = {"de", "fr", "es"};

// The pages of one folder: "" for English, "de/" for German.
QStringList PagesIn(const QString& folder) {
  QStringList pages;
  for (const QString& page :
       QDir(QStringLiteral(":/help/") + folder).entryList(QDir::Files, QDir::Name))
    pages << folder + page;
  return pages;
}

// Every page of every language, as "tarvik.html", "de/tarvik.html".
std::vector<std::string> AllPages() {
  std::vector<std::string> pages;
  QStringList all = PagesIn(QString());
  for (const char* language : kTranslations) all << PagesIn(QString::fromLatin1(language) + '/');
  for (const QString& page : all) pages.push_back(page.toStdString());
  return pages;
}

std::string TestName(const std::string& page) {
  std::string name = page.substr(0, page.find('.'));
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// The targets of every href and src attribute of a page.
QStringList Targets(const QString& html) {
  static const QRegularExpression attribute(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                            QRegularExpression::CaseInsensitiveOption);
  QStringList targets;
  for (auto it = attribute.globalMatch(html); it.hasNext();) targets << it.next().captured(1);
  return targets;
}

bool HasAnchor(const QString& html, const QString& anchor) {
  const QRegularExpression named(
      QStringLiteral(R"re((?:name|id)\s*=\s*"%1")re").arg(QRegularExpression::escape(anchor)));
  return named.match(html).hasMatch();
}

struct THelpFileCase {
  const char* HelpFile;  // the name the program asks the help viewer for
  const char* Page;      // the page that shows it
  const char* Title;
};

const THelpFileCase kHelpFiles[] = {
    {"tarvik.hlp", "tarvik.html", "Tarvik Help Index"},
    {"WINHELP.HLP", "winhelp.html", "Using Help"},
    {"tarvik.hlp", "de/tarvik.html", "Tarvik-Hilfe: Inhalt"},
    {"WINHELP.HLP", "de/winhelp.html", "Hilfe verwenden"},
    {"tarvik.hlp", "fr/tarvik.html", "Aide de Tarvik : sommaire"},
    {"WINHELP.HLP", "fr/winhelp.html", "Utiliser l'aide"},
    {"tarvik.hlp", "es/tarvik.html", "Ayuda de Tarvik: índice"},
    {"WINHELP.HLP", "es/winhelp.html", "Cómo usar la ayuda"},
};

class HelpFileTest : public ::testing::TestWithParam<THelpFileCase> {};

TEST_P(HelpFileTest, PageExistsWithItsTitle) {
  const THelpFileCase& c = GetParam();
  const QString html = ReadPage(QString::fromLatin1(c.Page));
  ASSERT_FALSE(html.isEmpty()) << c.HelpFile << ": no page " << c.Page;
  EXPECT_TRUE(html.contains(QStringLiteral("<title>%1</title>").arg(QString::fromUtf8(c.Title))))
      << c.HelpFile << ": " << c.Page << " is not titled \"" << c.Title << "\"";
}

INSTANTIATE_TEST_SUITE_P(Resources, HelpFileTest, ::testing::ValuesIn(kHelpFiles),
                         [](const ::testing::TestParamInfo<THelpFileCase>& info) {
                           return TestName(info.param.Page);
                         });

// Resolves a link or picture of `page` to a resource path and anchor, the way
// the help viewer does with the page's own address as the base. Returns false
// for anything outside the program's resources.
bool Resolve(const QString& page, const QString& target, QString* path, QString* anchor) {
  const QUrl url = QUrl(QStringLiteral("qrc:/help/") + page).resolved(QUrl(target));
  if (url.scheme() != QLatin1String("qrc")) return false;
  *path = QLatin1Char(':') + url.path();
  *anchor = url.fragment();
  return true;
}

void PrintTo(const THelpFileCase& c, std::ostream* os) { *os << c.HelpFile; }

class HelpPageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HelpPageTest, EveryLinkAndPictureResolves) {
  const QString page = QString::fromStdString(GetParam());
  const QString html = ReadPage(page);
  ASSERT_FALSE(html.isEmpty()) << page.toStdString();
  for (const QString& target : Targets(html)) {
    QString path, anchor;
    ASSERT_TRUE(Resolve(page, target, &path, &anchor))
        << page.toStdString() << ": " << target.toStdString() << " leads outside the program";
    EXPECT_TRUE(QFile::exists(path))
        << page.toStdString() << ": " << target.toStdString() << " is missing";
    if (!anchor.isEmpty() && path.startsWith(QLatin1String(":/help/"))) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      EXPECT_TRUE(HasAnchor(QString::fromUtf8(file.readAll()), anchor))
          << page.toStdString() << ": no anchor " << target.toStdString();
    }
  }
}

TEST_P(HelpPageTest, HasATitleAndAHeading) {
  const QString html = ReadPage(QString::fromStdString(GetParam()));
  EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<title>[^<]+</title>"))))
      << GetParam();
  EXPECT_TRUE(html.contains(QStringLiteral("<h1>"))) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Resources, HelpPageTest, ::testing::ValuesIn(AllPages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return TestName(info.param);
                         });

TEST(HelpPages, EveryPageIsReachableFromTheIndex) {
  std::set<QString> seen;
  QStringList todo{QStringLiteral("tarvik.html")};
  for (const char* language : kTranslations)
    todo << QString::fromLatin1(language) + QStringLiteral("/tarvik.html");
  while (!todo.isEmpty()) {
    const QString page = todo.takeFirst();
    if (!seen.insert(page).second) continue;
    for (const QString& target : Targets(ReadPage(page))) {
      QString path, anchor;
      if (Resolve(page, target, &path, &anchor) && path.startsWith(QLatin1String(":/help/")))
        todo << path.mid(7);
    }
  }
  const std::vector<std::string> pages = AllPages();
  ASSERT_FALSE(pages.empty());
  for (const std::string& page : pages)
    EXPECT_TRUE(seen.count(QString::fromStdString(page)))
        << page << " cannot be reached from the index of its language";
}

// The text of a page without its markup.
QString Words(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  return QString(html).remove(tag).simplified();
}

class TranslatedHelpTest : public ::testing::TestWithParam<std::string> {};

// Each translation has exactly the English pages, each in its language,
// with the English page's links, anchors and pictures.
TEST_P(TranslatedHelpTest, HasEveryPageTranslatedWithTheSameLinks) {
  const QString folder = QString::fromStdString(GetParam()) + '/';
  QStringList english = PagesIn(QString());
  QStringList translated = PagesIn(folder);
  for (QString& page : translated) page.remove(0, folder.size());
  EXPECT_EQ(translated, english) << GetParam();
  for (const QString& page : english) {
    const QString original = ReadPage(page), html = ReadPage(folder + page);
    ASSERT_FALSE(html.isEmpty()) << GetParam() << ": no " << page.toStdString();
    EXPECT_TRUE(
        html.contains(QStringLiteral("<html lang=\"%1\">").arg(QString::fromStdString(GetParam()))))
        << folder.toStdString() << page.toStdString();
    EXPECT_EQ(Targets(html), Targets(original))
        << folder.toStdString() << page.toStdString() << " links or shows something else";
    // Not a copy: hardly a sentence of the English page is left.
    const QStringList sentences = Words(original).split(QStringLiteral(". "));
    int kept = 0;
    for (const QString& sentence : sentences)
      if (sentence.size() > 30 && Words(html).contains(sentence)) ++kept;
    EXPECT_EQ(kept, 0) << folder.toStdString() << page.toStdString()
                       << " still has English sentences";
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, TranslatedHelpTest, ::testing::Values("de", "fr", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
