#pragma once
class QWidget;

// The personnel record window of the open year, with the lists of the
// parameters and of the list files; says so when no year is open.
void PersonelPenceresiGoster(QWidget *parent);
// The same window showing the person of `kayitNo` (0: the first).
void PersoneleGit(QWidget *parent, int kayitNo);
