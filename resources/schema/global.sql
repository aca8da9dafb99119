-- The system database GLOBAL$$.QDZ as shipped: the preferences row with the
-- values a new installation starts with, and empty field catalogues. The
-- Passwords table with its default rows is added by the build tool from the
-- same defaults the program uses when it finds the table missing.
--
-- The Special Options start with the recommended SGENTER=TAB, so that Enter
-- in the entry form moves to the next field; the text stands in both option
-- columns, as the program writes it.

CREATE TABLE [Global Preferences] (
  [Report Title] TEXT(255),
  [Screen Font] TEXT(64),
  [Printer Font] TEXT(64),
  [Background Color] SHORT,
  [Full Screen Flag] YESNO,
  [Shift Subgroups] TEXT(10),
  [Trend Subgroups] TEXT(10),
  [Special Options] TEXT(255),
  [AutoTile Size] SHORT,
  [STDDEV Type] SHORT,
  [AutoTile Type] SHORT,
  [System Options] MEMO
);

INSERT INTO [Global Preferences] ([Report Title],[Screen Font],[Printer Font],[Background Color],[Full Screen Flag],[Shift Subgroups],[Trend Subgroups],[Special Options],[AutoTile Size],[STDDEV Type],[AutoTile Type],[System Options])
  VALUES ('Initialized','Arial','Arial',0,0,'7','7','SGENTER=TAB, ',4,1,1,'SGENTER=TAB, ');

-- Traceability fields proposed for a new Part file, in the form of a Part
-- file's field descriptions.
CREATE TABLE [Default Fields] (
  [Field Name] TEXT(50),
  [Type] TEXT(20),
  [Format] TEXT(20)
);

-- The catalogue of traceability fields a user may add to a Part file.
CREATE TABLE [User Definable Fields] (
  [Field Name] TEXT(50),
  [Type] TEXT(20),
  [Format] TEXT(20)
);
