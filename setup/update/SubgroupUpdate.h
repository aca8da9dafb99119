#pragma once
// Edit > Run an Update: one UPDATE, typed by the user, on the subgroup table
// of a document's characteristic, then the document's subgroups loaded again.
#include <QString>

class CQuorinDoc;

// "UPDATE [table] SET <setList>", with " WHERE (<criterion>)" when the
// criterion is not empty; the table is the characteristic's stored name.
QString SubgroupUpdateStatement(const QString& key, const QString& criterion, const QString& setList);

// Asks for the criterion and the SET list on the Update form and, after OK
// with a SET list, completes their short dates, counts the subgroups the
// criterion selects and asks whether to change that many; on Yes runs the
// UPDATE on `doc`'s open Part file (a refused statement is reported and
// changes nothing), and reloads `doc`'s subgroups and views. Cancel, an
// empty SET list, No, a refused criterion or no document changes and loads
// nothing.
void RunSubgroupUpdate(CQuorinDoc* doc);
