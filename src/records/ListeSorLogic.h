#pragma once
// Logic of the person selection ("Liste Sınırlama" with its companion list
// "Kayıt Seçimi"): builds the list of persons for a run, keeps the range
// ends and the marks, and stores the list in ListeSor (xListeSor for a trial).
// The window only binds its controls to this class.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

struct TKayitSecItem {
    qint32 KayitNo = 0;
    QString PerAdi;
    QString Soyadi;
    int KayitTipi = 0;
    int KadroTipi = 0;
    int SigortaTipi = 0;
    bool Selected = false;
    QString AdiSoyadi() const { return PerAdi + QLatin1Char(' ') + Soyadi; }
};

// A run's selection becomes the program's current one `gecerli` before the
// run, and stays so when the run fails: lists and files then start from it.
// A kind no run calculates leaves `gecerli` as it was; false then.
bool HesapSeciminiGecerliYap(TListeSinirlari &gecerli, const TListeSinirlari &secim);

class TListeSorLogic {
public:
    // Columns of the companion list, for sorting.
    enum class Column { No, AdiSoyadi, KadroTuru, SigortaTuru };

    // Starts from `secim` (the program's current selection) with the stored list.
    TListeSorLogic(TEdbDatabase &yearDb, const TListeSinirlari &secim);

    // The selection as the window keeps it.
    TListeSinirlari Secim;

    bool EskiListeyiOku = true;  // read the stored list instead of building anew
    bool ListeDegisti = false;   // the shown list must be saved on confirmation
    int EditOrder = 0;           // range end a pick applies to: 1 first, 2 last

    // Name filters of the record list ("Kişinin Adı", "Soyadı"): prefixes.
    QString FiltreAdi;
    QString FiltreSoyadi;
    // Order the record list chose ("Soyadi,PerAdi" or a column title's
    // field); empty: the sort choice. Only columns of the list count.
    QString OrderFieldX;

    // Called once per row while loading or saving (lets the window repaint).
    std::function<void()> ProcessEvents;

    // Sort choices 0..3: shown text and ORDER BY columns.
    static QString SiralamaAdi(int indexNo);
    static QStringList SiralamaAlanlari(int indexNo);
    static QString KadroAdi(int kadroTipi);
    static QString SigortaAdi(int sigortaTipi);
    static QString IslemAdi(int islemTipi);
    // ListeSor or xListeSor.
    static QString ListeTablosu(TListeTipi listeTipi);

    // The list statement for the current fields; binds receive the filter values.
    QString ListStatement(QVariantMap &binds) const;

    // Reads the rows of the statement, settles the range ends and fills the
    // companion list (with stored marks or by the boundary rule).
    void DataViewLoad();
    // Reopens the statement with the record list's filters and order; the
    // companion list keeps its items and marks.
    void OpenFiltered();
    const QList<TKayitSecItem> &Items() const { return m_items; }
    // Rows of the statement in list order (the record list of the window).
    const QList<TKayitSecItem> &Rows() const { return m_rows; }

    // Names shown beside "İlk Kayıt" and "Son Kayıt" (empty without rows).
    QString IlkAdi() const { return m_ilkAdi; }
    QString SonAdi() const { return m_sonAdi; }

    // Typed text of a range end (1 first, 2 last); an unknown number takes the
    // first (last) row. The marks stay as they are.
    void SetRangeText(int which, const QString &text);
    // A person picked in the record list for the current range end.
    void PickRangeEnd(qint32 kayitNo);

    // Field changes as the window's controls make them.
    void SetListeTipi(TListeTipi v);
    void SetIndexNo(qint32 v);
    void SetKadroTipi(TKadroTipi v);
    void SetSigortaTipi(TSigortaTipi v);
    void SetIslemTipi(TIslemTipi v) { Secim.IslemTipi = v; }
    void SetFilters(const QString &adi, const QString &soyadi);

    // Companion list commands.
    void Toggle(int item);
    void SetSelected(int item, bool on);
    void MarkAll(bool on);  // "Hepsi" / "Hiçbiri"
    void YeniListe();
    void EskiListe();
    // Sorts by a column; the column sorted last sorts descending once.
    void SortBy(Column column);
    bool SortedDescending() const { return m_lastDescending; }
    int SelectedCount() const;

    // Rewrites the list table of the list type (only when changed) and, with
    // `withRanges`, stores the selection in Ranges (permanent lists only), in
    // one transaction: on an error (EdbError) nothing of it is stored.
    void DataViewSave(bool withRanges = false);
    // "Tamam": saves as above and gives the selection that becomes the
    // program's current one; throws (EdbError) when the save failed.
    TListeSinirlari Confirm(bool withRanges = false);

private:
    void readRows();
    int findRow(qint32 kayitNo) const;
    void applyRangeEnd(int which, int row);

    TEdbDatabase &m_db;
    QList<TKayitSecItem> m_rows;
    QList<TKayitSecItem> m_items;
    QString m_ilkAdi;
    QString m_sonAdi;
    int m_lastSort = -1;
    bool m_lastDescending = false;
};
