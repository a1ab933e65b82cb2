#pragma once
// The first worksheet of a workbook as the bank, declaration and pension
// files fill it: cells by row and column counted from 1 (column A = 1),
// each a text, a number or a date. A workbook starts empty or from a
// template of the program data folder; saving keeps the template's other
// content (styles, widths, other sheets) when the format stays the same.
// Files appear whole or not at all: written to a temporary file and renamed.
#include <QDate>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

class TCalismaKitabi {
public:
    enum class Bicim { Yok, Xls, Xlsx };

    // Starts an empty workbook whose first worksheet has this name.
    void YeniKitap(const QString &sayfaAdi = QString());

    // Reads a template (.xls, .xlsx or .xlsm): its first worksheet's cells
    // become this workbook's cells and the file is kept for saving. A
    // missing file leaves an empty workbook and returns false with `eksik`
    // set; a file that cannot be read returns false with a Turkish message
    // and an empty workbook.
    bool SablonAc(const QString &yol, QString &hata, bool *eksik = nullptr);
    QString SablonYolu() const { return m_sablon; }
    Bicim SablonBicimi() const { return m_sablonBicimi; }

    // QString → text, integers and doubles → number, QDate → date, a null
    // or invalid value clears the cell.
    void HucreYaz(int satir, int sutun, const QVariant &deger);
    QVariant Hucre(int satir, int sutun) const;
    // Deletes a row; the rows below move up by one.
    void SatirSil(int satir);
    void SutunGenisligi(int sutun, double karakter);
    double SutunGenisligiOku(int sutun) const;  // 0 when not set
    QString SayfaAdi() const { return m_sayfaAdi; }
    void SayfaAdiYaz(const QString &ad) { m_sayfaAdi = ad; }

    int SonSatir() const;  // 0 when empty
    int SonSutun() const;
    const std::map<std::pair<int, int>, QVariant> &Hucreler() const { return m_hucreler; }

    // Saves in the format of the file name's extension: ".xls" → Excel
    // 97–2003, ".xlsx"/".xlsm" → Office Open XML. False with a Turkish
    // message; an earlier file of that name is then untouched.
    // An .xlsx/.xlsm template is copied with only its first worksheet's
    // cells rewritten (its sheet name stays). Without one, or from an .xls
    // template, a new workbook holds the cells, widths and sheet name; an
    // .xls template gives its cells only, not its formats.
    bool Kaydet(const QString &yol, QString &hata) const;
    // The worksheet as tab-separated text (Windows-1254, CR LF), one line
    // per row up to the last used row and column, as a spreadsheet program
    // on a Turkish Windows saves "text": numbers without thousands
    // separators, "," before the decimals and integers without any; dates
    // as dd.MM.yyyy; a text holding a tab, a quote or a line break in
    // double quotes with its quotes doubled.
    QByteArray SekmeliMetin() const;
    bool SekmeliMetinKaydet(const QString &yol, QString &hata) const;

    static Bicim UzantidanBicim(const QString &yol);

private:
    std::map<std::pair<int, int>, QVariant> m_hucreler;  // (row, column) → value
    // The template's first sheet as read: cells still equal to it are
    // copied from the template as they stand (formulas included).
    std::map<std::pair<int, int>, QVariant> m_sablonHucreleri;
    std::map<int, double> m_genislikler;
    QString m_sayfaAdi;
    QString m_sablon;
    Bicim m_sablonBicimi = Bicim::Yok;
    // Rows deleted after the template was read, in order, so that a
    // template-keeping save can delete them in the file too.
    std::vector<int> m_silinenSatirlar;
};
