#pragma once
// Edit > Run an Update: one UPDATE, typed by the user, on the subgroup table
// of a document's characteristic, then the document's subgroups loaded again.
#include <QString>

class CQuorinDoc;

// "UPDATE [table] SET <setList>", with " WHERE (<criterion>)" when the
// criterion is not empty; the table is the characteristic's stored name.
QString SubgroupUpdateStatement(const QString& key, const QString& criterion, const QString& setList);

// Asks for the criterion and the SET list on the Update form and, after OK
// with a SET list, asks the gate of editing subgroups (the password prompt
// at a level it does not admit), runs the UPDATE once in a transaction (a
// progress box after a second, whose Cancel stops it), and asks whether to
// keep the subgroups it changed; Yes commits them and reloads `doc`'s
// subgroups and views. Cancel, an empty SET list, a refused gate, No, a
// cancelled run, a refused statement or no document changes and loads
// nothing; a refused statement is reported.
void RunSubgroupUpdate(CQuorinDoc* doc);
