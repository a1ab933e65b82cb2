#pragma once
// The catalogue window "Listeler": the catalogue's names and template files
// in a two-column grid, with the designer, the preview, saving and the
// default catalogue. The preview and the designer are handed in by the
// creator; an empty function does nothing.
#include <QDialog>
#include <functional>
#include <memory>

#include "reports/Listeler.h"

class QTableWidget;
class QPushButton;

class TListelerPenceresi : public QDialog {
    Q_OBJECT
public:
    using TOnizle = std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                       const QString &baslik)>;
    using TTasarla =
        std::function<void(QWidget *parent, const QString &yol, const TRaporSablonu &sablon, const TRaporVerisi &veri)>;

    TListelerPenceresi(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle = {}, TTasarla tasarla = {},
                       QWidget *parent = nullptr);
    ~TListelerPenceresi() override;

    TListeler &Listeler() { return *m_listeler; }
    QTableWidget *ValueListEditor1 = nullptr;
    QPushButton *BtnDuzenle = nullptr;
    QPushButton *BtnGoster = nullptr;
    QPushButton *BtnKaydet = nullptr;
    QPushButton *BtnDefault = nullptr;
    // The pick list of the file column.
    const QStringList &DosyaListesi() const { return m_dosyalar; }

    void Duzenle();
    void Goster();
    void Kaydet();
    void Varsayilan();

private:
    void GrideYaz();
    void GridiOku();
    bool Hazirla();
    void Uyar(const QString &mesaj);

    std::unique_ptr<TListeler> m_listeler;
    QString m_prgDataDir;
    QStringList m_dosyalar;
    TOnizle m_onizle;
    TTasarla m_tasarla;
};
