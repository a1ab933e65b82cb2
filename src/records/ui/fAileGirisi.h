#pragma once
// "Aile Bireyleri Girişi": the persons on the left (read-only, narrowed by
// first name and surname), the current person's family rows on the right,
// edited in place, with the current row's other fields below. Prints the
// patient referral form through a report function the caller gives.
#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <functional>

#include "records/AileKayitlari.h"

class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class TDBEdit;
class TEdbModule;
class TListGridModel;

// The family grid: number, name, relationship and identity number of each
// row; an identity number that fails the check is marked, not refused.
class TAileGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TAileGridModel(TAileKayitlari &logic, QObject *parent = nullptr);
    static QStringList Sutunlar();  // KisiSiraNo, KisiAdi, Yakinligi, KimlikNo

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void Reload();
    // The row being edited or added, or the current one.
    int EditRow() const;
    std::function<void(const QString &)> OnError;

private:
    bool editing(int row) const;
    TAileKayitlari &m_logic;
    TDataSubscription m_sub;
};

class TAileGirisi : public QDialog {
    Q_OBJECT
public:
    // `module` and `oncekiYilDizini` let the referral read the previous
    // year's ledger; without them only this year counts.
    TAileGirisi(TEdbDatabase &yearDb, const QDate &islemTarihi, TEdbModule *module = nullptr,
                const QString &oncekiYilDizini = QString(), QWidget *parent = nullptr);
    ~TAileGirisi() override;

    TAileKayitlari &Logic() { return m_logic; }
    QTableView *KisiGrid() const { return m_kisiGrid; }
    QTableView *AileGrid() const { return m_aileGrid; }
    TAileGridModel *AileModel() const { return m_aileModel; }
    QLineEdit *AdiArama() const { return m_adi; }
    QLineEdit *SoyadiArama() const { return m_soyadi; }
    TDBEdit *Alan(const QString &column) const { return m_alanlar.value(column); }
    QLabel *KimlikUyari() const { return m_uyari; }
    QAction *Action(const QString &name) const;

    // Prints the referral for the current family row: called after the work
    // table is filled, with the template to use ("ViziteKagidi1.fr3" for the
    // person themself, "ViziteKagidi2.fr3" otherwise) and whether the
    // designer was asked for instead of the preview. Unset: nothing happens.
    std::function<void(TAileGirisi &, const QString &sablon, bool tasarim)> OnYazdir;

    void ViziteKagidi(bool tasarim = false);
    void Guncelle();
    void SatirSil();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hata(const QString &message);
    void uyariGoster();

    TAileKayitlari m_logic;
    TEdbModule *m_module;
    QString m_oncekiYil;
    QToolBar *m_toolBar = nullptr;
    QLineEdit *m_adi = nullptr;
    QLineEdit *m_soyadi = nullptr;
    QTableView *m_kisiGrid = nullptr;
    QTableView *m_aileGrid = nullptr;
    TListGridModel *m_kisiModel = nullptr;
    TAileGridModel *m_aileModel = nullptr;
    QLabel *m_uyari = nullptr;
    QHash<QString, TDBEdit *> m_alanlar;
    TDataSubscription m_aileIzi;
};
