#pragma once
// "Nakit Bilgileri": the payment-order document of the institution (its
// single NakitBil row on the first tab) and its account lines (NakitKod in
// a grid on the second), with the merge of the run totals, the clearing of
// the amounts, the default lines and the two reports.
#include <QDialog>
#include <QHash>
#include <functional>

#include "reports/Nakit.h"

class QAction;
class QLineEdit;
class QTabWidget;
class QTableView;
class TDBEdit;
class TDatasetGridModel;

class TNakit : public QDialog {
    Q_OBJECT
public:
    TNakit(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi, const TListeSinirlari &secim,
           const QString &prgDataDir, QWidget *parent = nullptr);
    ~TNakit() override;

    TNakitBilgileri &Logic() { return m_logic; }
    TDBEdit *Edit(const QString &column) const { return m_edits.value(column.toLower()); }
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QTabWidget *Sayfalar() const { return m_tabs; }
    QTableView *Grid() const { return m_grid; }
    TDatasetGridModel *Model() const { return m_model; }

    void Kaydet();
    void FormuGoster();
    void Sifirla();
    void Varsayilanlar();
    void VarsayilanlariDuzenle();
    void ListeYaz();

    // Shows a report operation of the catalogue ("Set_NakitFisi",
    // "Set_NakitKodu"); the main window gives it.
    std::function<void(QWidget *parent, const QString &operation)> RaporGoster;
    // The question before the default lines replace the table; a test answers it.
    std::function<bool(QWidget *parent)> VarsayilanOnayi;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void hata(const QString &mesaj);
    bool bekleyenleriKaydet();
    void yenile();

    TNakitBilgileri m_logic;
    TEdbModule &m_module;
    QString m_prgDataDir;
    QHash<QString, TDBEdit *> m_edits;
    QHash<QString, QAction *> m_actions;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_grid = nullptr;
    TDatasetGridModel *m_model = nullptr;
};
