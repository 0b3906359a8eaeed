#pragma once

#include <QObject>

class DbGrid;

// A grid whose rows are offered for a choice, such as a slot to book: each time its rows are
// read no row is chosen (none is highlighted) until the user picks one with the mouse or the
// cursor keys, or the program chooses one. The dataset keeps its own current row meanwhile,
// so only row() says what the user chose.
class GridChoice : public QObject
{
    Q_OBJECT
public:
    explicit GridChoice(DbGrid *grid);

    // The chosen row; -1 while none is.
    int row() const { return m_row; }
    // Chooses a row as a click would (the dataset moves to it); -1 clears the choice.
    void choose(int row);
    void clear() { choose(-1); }

signals:
    // The choice changed; row is -1 when it was cleared.
    void changed(int row);

private:
    void set(int row);

    DbGrid *m_grid;
    int m_row = -1;
    bool m_reading = false; // the rows were just read: the grid's own move is no choice
};
