#pragma once
// TDateDir: the choice of a processing date and a data folder, which it
// turns into a data folder, a year folder and their paths. The component
// works without a display; its dialog comes from the window side
// (shell/ui/DateDirDialog.h) and is created only when it is shown.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class TDateDir;

enum class TYearDirStyles { ysOneYear, ysTwoYears, ysYearMonth, ysYearMonthDay, ysMonthDay };
enum class TDateDirPosition { MainFormCenter, DesktopCenter };

// The dialog as the component drives it.
class TDateDirView {
public:
    virtual ~TDateDirView() = default;
    // Copies captions, switches and values of the component into the controls.
    virtual void SyncFromComponent() = 0;
    // Fills the folder field with the offered names.
    virtual void FillNames(const QStringList &names, int selected) = 0;
    // Shows the dialog modally at the component's Position; true on OK.
    virtual bool ShowModal() = 0;
    virtual int FormWidth() const = 0;
    virtual int FormHeight() const = 0;
    // The dialog object, which the component deletes with itself.
    virtual QObject *Object() = 0;
};

class TDateDir : public QObject {
    Q_OBJECT
public:
    // `owner` is the window the dialog is centred on and belongs to.
    explicit TDateDir(QObject *owner = nullptr);
    ~TDateDir() override;

    // Captions and switches; they reach the dialog each time it is shown.
    QString Title = QStringLiteral("Tarih ve Veritabanı Belirleme");
    QString BtnOk = QStringLiteral("Tamam");
    QString BtnCancel = QStringLiteral("Vazgeç");
    QString LabelDataDir = QStringLiteral("Veritabanı.....");
    QString LabelDate = QStringLiteral("İşlem Tarihi...");
    bool NewDataDir = true;
    bool ChangeDate = true;
    bool ChangeDataDir = true;
    bool CanCancel = true;
    bool CreateCommonDir = false;
    bool CreateDataDir = false;
    bool CreateYearDir = false;
    QChar Delimiter = QChar(';');
    QString ExcludeDirs = QStringLiteral("PrgData;Dcu");
    TDateDirPosition Position = TDateDirPosition::MainFormCenter;
    int MaxDataDirLength = 32767;

    // Layout values of the dialog.
    static constexpr int LineSpacing = 4;
    static constexpr int MarginSpacing = 12;
    static constexpr int FooterSpacing = 12;
    static constexpr int EditLeftPos = 101;

    std::function<void()> AfterExecute;
    std::function<void()> BeforeExecute;
    std::function<void(QString &)> OnChangeDataDir;
    std::function<void(QDate &)> OnChangeDate;
    std::function<void(QStringList &)> OnReadDataDir;
    // Makes the dialog; left empty where there is no display, and then
    // Execute(true) fails.
    std::function<TDateDirView *(TDateDir &)> CreateForm;

    // Values that rebuild the paths when set.
    QString BasePath() const { return m_basePath; }
    void SetBasePath(const QString &path);
    QDate Date() const { return m_date; }
    void SetDate(const QDate &date);
    int Year() const { return m_date.year(); }
    int Month() const { return m_date.month(); }
    int Day() const { return m_date.day(); }
    QString DataDir() const { return m_dataDir; }
    void SetDataDir(const QString &name);
    TYearDirStyles YearDirStyle() const { return m_style; }
    void SetYearDirStyle(TYearDirStyles style);
    int StartMonth() const { return m_startMonth; }
    void SetStartMonth(int month);
    void SetCommonDir(const QString &dir);
    QString CommonPath() const;
    bool UseDataDir() const { return m_useDataDir; }
    void SetUseDataDir(bool use);
    bool UseYearDir() const { return m_useYearDir; }
    void SetUseYearDir(bool use);

    QString DataPath() const { return m_dataPath; }
    QString YearDir() const { return m_yearDir; }
    QString YearPath() const { return m_yearPath; }

    bool ShowLocalDbList() const { return m_showLocalDbList; }
    void SetShowLocalDbList(bool show) { m_showLocalDbList = show; }
    bool IsLocalDatabase() const { return m_isLocalDatabase; }
    void SetIsLocalDatabase(bool local);

    // Proceeds on OK (or at once without the dialog): creates the folders
    // the Create flags ask for and calls AfterExecute.
    bool Execute(bool ShowForm = true);
    // Refreshes the offered folder names of the dialog.
    void ReadDbNamesList();
    void CreateDirs();

    // The names the folder field offers (the list rule, without a display)
    // and the one selected among them.
    QStringList OfferedNames() const;
    int SelectedIndex(const QStringList &names) const;
    // Whether the folder field may be confirmed with this text.
    bool AcceptsName(const QString &name) const;
    bool IsExcluded(const QString &name) const;
    QStringList ExcludedNames() const;

    static QString YearDirName(TYearDirStyles style, const QDate &date, int startMonth);

    // The dialog, created on first use (null without CreateForm), and its
    // client size.
    TDateDirView *Form();
    int FormWidth();
    int FormHeight();
    bool HasForm() const;
    QObject *Owner() const { return m_owner; }

private:
    void rebuildPaths();
    QObject *m_owner;
    QPointer<QObject> m_formObject;  // guards m_form
    TDateDirView *m_form = nullptr;
    QString m_basePath;
    QDate m_date;
    QString m_dataDir = QStringLiteral("Data");
    TYearDirStyles m_style = TYearDirStyles::ysOneYear;
    int m_startMonth = 1;
    QString m_commonDir;
    bool m_useDataDir = true;
    bool m_useYearDir = true;
    QString m_dataPath;
    QString m_yearDir;
    QString m_yearPath;
    bool m_showLocalDbList = true;
    bool m_isLocalDatabase = true;
};
