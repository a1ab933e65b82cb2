#pragma once
// The parameter set of the open year: sixteen name=value lists and the free
// list of personnel titles, stored as one sectioned text in the year
// database (table Param, row "ParamFile") and in file copies. UpdateValues
// fills the set's settings value (HesapAyarlari.h) from the lists.
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "params/HesapAyarlari.h"
#include "params/ValFiles.h"

class TEdbModule;

class TParamSet {
public:
    TParamSet();
    ~TParamSet();
    TParamSet(const TParamSet &) = delete;
    TParamSet &operator=(const TParamSet &) = delete;

    // The seventeen lists (section names) in the order they are stored.
    static const QStringList &ListeAdlari();
    static const QString MemoUnvanlar;  // the free-text list
    // Default rows written into the own set when the section is missing.
    static QStringList VarsayilanSgkOranlari();
    static QStringList VarsayilanUcretTurleri();

    // The set's own file object ("DataFile", "Values.ini").
    TValueFiles DataFile;

    const QStringList &Liste(const QString &ad) const;  // empty for an unknown name
    // Replaces a list (the window's edits); no recalculation.
    void SetListe(const QString &ad, const QStringList &satirlar);

    // The settings of the calculation as the last UpdateValues left them
    // (the initial rounding before the first load).
    const THesapAyarlari &Ayarlar() const { return m_ayar; }
    // What is wrong with the set as the last UpdateValues read it (each
    // message names the list, the row, its name and text); empty when it
    // can be calculated with.
    QStringList Denetle() const { return m_ayar.Denetle(); }

    qint32 DataVersionNo = 0;
    // "Param" before the first load, then "Parametreler  <Kurum>".
    QString Caption = QStringLiteral("Param");
    bool Yuklendi = false;

    // Called when the set itself changed a list (write-back, upgrade, load)
    // so that a window can show it again; an empty name means all lists.
    std::function<void(const QString &liste)> OnListeDegisti;

    // --- database
    void LoadValues(TEdbModule &module);  // the year's set: table row, else Velkora.val, else Mendara.val
    void SaveValues(TEdbModule &module);  // into the table row "ParamFile"

    // --- text and file copies
    void LoadFromText(const QString &text);  // through DataFileAfterLoad
    QString SaveToText();                    // through DataFileBeforeSave
    enum class TDosyaTuru { Varsayilan, Donemsel };
    static QString DosyaYolu(TDosyaTuru tur);  // Mendara.val or sYYYY-M.val in PrgDataDir
    // Writes a file copy and returns its path (errors reach the caller).
    QString DosyaOlarakKaydet(TDosyaTuru tur);
    // Newest periodic file of the processing year up to its month; empty when none.
    static QString DonemselDosyaBul();
    // Loads that file over the lists (SecGuncelle); false when there is none.
    bool DonemselGuncelle();

    // --- the steps of a load
    void DataFileAfterLoad(TValueFiles &f);
    void AlterDataRecords(TValueFiles &xFile);
    void UpdateValues();
    void UpdateSgkMuafOranlari();
    void DataFileBeforeSave(TValueFiles &f);

    // --- live recalculation of the SGK page while editing
    void SgkOranlariHucreSecildi(int satir, int sutun);  // 1-based row, column 1 = value
    void SgkMuafiyetHucreSecildi();
    void SgkOranlariDegisti();
    void SgkMuafiyetDegisti();
    void KatsayilarDegisti();

private:
    void degisti(const QString &ad);
    void listeYaz(const QString &ad, int satir, const QString &deger);
    void dereceleriAl();
    QStringList hucreleriDenetle() const;
    QString yer(const QString &liste, int satir, const QString &ad) const;
    QHash<QString, int> m_metinSatirlari;  // "list\nrow name" -> line of the loaded text
    QMap<QString, QStringList> m_listeler;
    THesapAyarlari m_ayar;
    std::optional<double> m_hatirAlt, m_hatirUst;
    std::optional<double> m_hatirOran[3];
};

// The set the program works with (created by ParamLoadForYear or the window).
extern TParamSet *ParamSet;
// Creates the program's set when needed and loads the open year's set
// (after each choice of institution and date).
TParamSet &ParamSetGetir();
void ParamLoadForYear(TEdbModule &module);
