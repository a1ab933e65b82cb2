#pragma once
// "Kayıt Seçimi": the companion list of the person selection. One row per
// listed person with its mark; the rows are read straight from the logic
// through a table model, so long lists open and scroll at once.
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

#include "records/ListeSorLogic.h"

class QPushButton;
class QTableView;

class TKayitSecModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TKayitSecModel(TListeSorLogic &logic, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The logic's items were replaced (loaded anew, sorted).
    void Reset();
    // The marks of all rows changed.
    void MarksChanged();
    void Toggle(int row);

private:
    TListeSorLogic &m_logic;
};

class TKayitSec : public QDialog {
    Q_OBJECT
public:
    explicit TKayitSec(TListeSorLogic &logic, QWidget *parent = nullptr);

    TKayitSecModel *Model() const { return m_model; }
    QTableView *View() const { return m_view; }
    QPushButton *HepsiButton() const { return m_hepsi; }
    QPushButton *HicbiriButton() const { return m_hicbiri; }
    QPushButton *YeniListeButton() const { return m_yeni; }
    QPushButton *EskiListeButton() const { return m_eski; }
    QPushButton *TamamButton() const { return m_tamam; }

    // Runs a reload of the logic ("Yeni Liste", "Eski Liste"); set by the
    // selection window so that its fields follow.
    std::function<void(bool eskiListe)> Reload;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void sortBy(int column);

    TListeSorLogic &m_logic;
    TKayitSecModel *m_model;
    QTableView *m_view;
    QPushButton *m_hepsi;
    QPushButton *m_hicbiri;
    QPushButton *m_yeni;
    QPushButton *m_eski;
    QPushButton *m_tamam;
};
