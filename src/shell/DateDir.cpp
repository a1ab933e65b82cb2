/*
 * Holds a processing date, a base path and a data folder name, and derives the data path and the
 * year path from them. Each setter that changes one of these inputs calls rebuildPaths, which also
 * copies the new values into the dialog when one exists. The dialog is made on first use through
 * CreateForm and is tracked by a QPointer to its QObject, so a deleted dialog counts as absent.
 * Execute runs BeforeExecute, optionally shows the dialog (sync, list of names, modal run), then
 * creates the folders and calls AfterExecute.
 */
#include "shell/DateDir.h"

#include <QCollator>
#include <QDir>

#include "components/Globals.h"

namespace {
// An empty path stays empty rather than becoming "/".
QString withSlash(QString p) {
    if (!p.isEmpty() && !p.endsWith('/') && !p.endsWith('\\')) p += '/';
    return p;
}
}  // namespace

// The date starts at today, and SetBasePath builds every path once, so the getters hold values
// from construction on.
TDateDir::TDateDir(QObject *owner) : QObject(owner), m_owner(owner), m_date(QDate::currentDate()) {
    SetBasePath(QString());
}

TDateDir::~TDateDir() {
    // Deletes the dialog only while it still exists; the QPointer is null once it has been deleted
    // elsewhere.
    if (m_formObject) delete m_formObject.data();
}

void TDateDir::SetBasePath(const QString &path) {
    // The working folder of the program is its home folder.
    QString p = path.isEmpty() ? (Globals::ProgDir.isEmpty() ? QStringLiteral("./") : Globals::ProgDir) : path;
    m_basePath = withSlash(p);
    rebuildPaths();
}

void TDateDir::SetDate(const QDate &date) {
    QDate d = date;
    // The handler may change the date through the reference; an invalid result, including an
    // invalid date passed in, becomes today.
    if (OnChangeDate) OnChangeDate(d);
    if (!d.isValid()) d = QDate::currentDate();
    m_date = d;
    rebuildPaths();
}

void TDateDir::SetDataDir(const QString &name) {
    QString n = name;
    // The handler may rewrite the name. An empty name makes the data path equal to the base path.
    if (OnChangeDataDir) OnChangeDataDir(n);
    m_dataDir = n;
    rebuildPaths();
}

void TDateDir::SetYearDirStyle(TYearDirStyles style) {
    m_style = style;
    rebuildPaths();
}

void TDateDir::SetStartMonth(int month) {
    // Clamped to 1..12, so 0 becomes 1 and 13 becomes 12; any start month after January switches
    // to the two-year style.
    m_startMonth = qBound(1, month, 12);
    if (m_startMonth > 1) m_style = TYearDirStyles::ysTwoYears;
    rebuildPaths();
}

// No rebuild is needed, because CommonPath is computed on each call.
void TDateDir::SetCommonDir(const QString &dir) { m_commonDir = dir; }

QString TDateDir::CommonPath() const { return m_commonDir.isEmpty() ? m_basePath : m_basePath + m_commonDir + '/'; }

void TDateDir::SetUseDataDir(bool use) {
    m_useDataDir = use;
    rebuildPaths();
}

void TDateDir::SetUseYearDir(bool use) {
    m_useYearDir = use;
    rebuildPaths();
}

void TDateDir::SetIsLocalDatabase(bool local) {
    // The list switch follows the local flag only when that flag actually changes, so a value set
    // with SetShowLocalDbList survives repeated identical calls.
    if (local != m_isLocalDatabase) m_showLocalDbList = local;
    m_isLocalDatabase = local;
}

// With start month 9, the date 2024-03-10 gives b = 2023 and "2023-2024", while 2024-10-01 gives
// "2024-2025". ysYearMonth gives "202403" and ysMonthDay gives "0310"; every number is
// zero-padded.
QString TDateDir::YearDirName(TYearDirStyles style, const QDate &date, int startMonth) {
    const int y = date.year(), m = date.month(), d = date.day();
    const auto n = [](int v, int w) { return QStringLiteral("%1").arg(v, w, 10, QChar('0')); };
    switch (style) {
    case TYearDirStyles::ysOneYear: return n(y, 4);
    case TYearDirStyles::ysTwoYears: {
        const int b = m < startMonth ? y - 1 : y;
        return n(b, 4) + '-' + n(b + 1, 4);
    }
    case TYearDirStyles::ysYearMonth: return n(y, 4) + n(m, 2);
    case TYearDirStyles::ysYearMonthDay: return n(y, 4) + n(m, 2) + n(d, 2);
    case TYearDirStyles::ysMonthDay: return n(m, 2) + n(d, 2);
    }
    return n(y, 4);
}

void TDateDir::rebuildPaths() {
    m_yearDir = YearDirName(m_style, m_date, m_startMonth);
    // Clearing is permanent: turning UseDataDir back on does not restore the earlier name. The
    // year folder, by contrast, is recomputed on every call.
    if (!m_useDataDir) m_dataDir.clear();
    if (!m_useYearDir) m_yearDir.clear();
    // With base "/srv/app/", data folder "Data" and one-year style in 2024, the data path is
    // "/srv/app/Data/" and the year path is "/srv/app/Data/2024/".
    m_dataPath = m_dataDir.isEmpty() ? m_basePath : m_basePath + m_dataDir + '/';
    m_yearPath = m_yearDir.isEmpty() ? m_dataPath : m_dataPath + m_yearDir + '/';
    if (HasForm()) m_form->SyncFromComponent();
}

QStringList TDateDir::ExcludedNames() const {
    // Empty parts are skipped and each name is trimmed; the common folder is always excluded.
    QStringList names = ExcludeDirs.split(Delimiter, Qt::SkipEmptyParts);
    for (QString &n : names) n = n.trimmed();
    if (!m_commonDir.isEmpty()) names << m_commonDir;
    return names;
}

bool TDateDir::IsExcluded(const QString &name) const {
    const QString upper = name.toUpper();
    for (const QString &e : ExcludedNames())
        if (upper.compare(e, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool TDateDir::AcceptsName(const QString &name) const {
    // When the folder cannot be changed, any text is accepted, even an empty one.
    if (!ChangeDataDir) return true;
    return !name.isEmpty() && !IsExcluded(name);
}

QStringList TDateDir::OfferedNames() const {
    QStringList names;
    if (ChangeDataDir) {
        if (OnReadDataDir) {
            OnReadDataDir(names);
        } else {
            names = QDir(m_basePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        }
        // Names are sorted by Turkish collation, ignoring case.
        QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(names.begin(), names.end(),
                  [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        if (!names.isEmpty() && names.first().isEmpty()) names.removeFirst();
        names.removeIf([this](const QString &n) { return IsExcluded(n); });
    }
    // The list is never empty; it falls back to the current name, which may itself be empty.
    if (names.isEmpty()) names << m_dataDir;
    return names;
}

int TDateDir::SelectedIndex(const QStringList &names) const {
    const int i = names.indexOf(m_dataDir);
    // A name that is not found selects the first entry.
    return i < 0 ? 0 : i;
}

void TDateDir::ReadDbNamesList() {
    if (!HasForm()) return;
    const QStringList names = OfferedNames();
    m_form->FillNames(names, SelectedIndex(names));
}

void TDateDir::CreateDirs() {
    if (CreateCommonDir) QDir().mkpath(CommonPath());
    if (CreateDataDir) QDir().mkpath(m_dataPath);
    if (CreateYearDir) QDir().mkpath(m_yearPath);
}

TDateDirView *TDateDir::Form() {
    if (!HasForm()) {
        if (!CreateForm) return nullptr;
        m_form = CreateForm(*this);
        m_formObject = m_form->Object();
        // The first sync happens at creation; Execute syncs again on each showing, so captions
        // changed later still reach the dialog.
        m_form->SyncFromComponent();
    }
    return m_form;
}

bool TDateDir::Execute(bool ShowForm) {
    if (BeforeExecute) BeforeExecute();
    if (ShowForm) {
        TDateDirView *f = Form();
        if (!f) return false;
        f->SyncFromComponent();
        ReadDbNamesList();
        // Cancel returns false before any folder is created or AfterExecute is called.
        if (!f->ShowModal()) return false;
    }
    CreateDirs();
    if (AfterExecute) AfterExecute();
    return true;
}

bool TDateDir::HasForm() const { return !m_formObject.isNull(); }

// Creates the dialog if needed, so a size is available before the first showing; 0 without
// CreateForm.
int TDateDir::FormWidth() { return Form() ? m_form->FormWidth() : 0; }
int TDateDir::FormHeight() { return Form() ? m_form->FormHeight() : 0; }
