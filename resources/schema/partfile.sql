-- The tables of a new Part file, as the master files MR$$2000.QDZ and
-- MR$$97.QDZ hold them: the four description tables and no characteristic
-- table. Jet SQL, one statement per ";" at the end of a line.

-- One row: the part's identification. Text sizes are the longest values the
-- part-definition dialog allows.
CREATE TABLE [_QDZ1_Part Description] (
  [Part Number] TEXT(35),
  [Description] TEXT(25),
  [Customer Name] TEXT(35),
  [Customer Code] TEXT(20),
  [Revision] TEXT(20),
  [Creation Date] DATETIME
);

-- One row per characteristic, keyed by "name ---- dept/process" (a "." of the
-- key stored as U+00B7).
--
-- [Spare2] holds the display flags: "*", a mode digit ("1", "2", else mode
-- 0), then one "1"/"0" flag each at positions 2 to 14 (Min, pop-up Min, Max,
-- pop-up Max, Average, pop-up Average, Median, pop-up Median, Range, pop-up
-- Range, Std Dev, pop-up Std Dev, Inspection Info), "0" at 15, and the rest
-- of the template "**23456789012345xxxxxxxxxx,0050,0080,0300,0200".
--
-- A 59th column is not part of a new file: with QUERYINSERT=YES in the
-- special options, reading a characteristic of a 58-column table adds
--   [QUERY] TEXT(255)
-- for the characteristic's stored user query.
CREATE TABLE [_QDZ2_Char Descriptions] (
  [Characteristic ---- Dept/Process] TEXT(64),
  [Attribute/Variable] TEXT(10),
  [Unilateral] SHORT,
  [SG Size] SHORT,
  [USL] DOUBLE,
  [Target] DOUBLE,
  [LSL] DOUBLE,
  [StartupViewType] TEXT(20),
  [Special Inst] TEXT(255),
  [Inspection Info] TEXT(255),
  [Cad Filename] TEXT(255),
  [AutoSave] SHORT,
  [Modified Limits] SHORT,
  [AutoMod] DOUBLE,
  [Max SGs] SHORT,
  [UCLx] DOUBLE,
  [LCLx] DOUBLE,
  [UCLr] DOUBLE,
  [LCLr] DOUBLE,
  [VSXL] DOUBLE,
  [VSXI] DOUBLE,
  [VSRI] DOUBLE,
  [VSHL] DOUBLE,
  [VSHI] DOUBLE,
  [Histogram Sigmas] SHORT,
  [MAWS] SHORT,
  [Gage-ID] TEXT(50),
  [Gage-IDPos] SHORT,
  [Gage-SPos] SHORT,
  [Gage-SBytes] SHORT,
  [Min Gage Rec Len] SHORT,
  [Max Gage Rec Len] SHORT,
  [Gage Options] TEXT(255),
  [Comm Port] SHORT,
  [Comm Handshaking] SHORT,
  [Comm Parms] TEXT(50),
  [ApplyToGage] SHORT,
  [ApplyToKeyboard] SHORT,
  [Math Formula] TEXT(255),
  [KBSamplePrefix] TEXT(255),
  [Setup Options] TEXT(255),
  [Secondary ID] TEXT(255),
  [Special Functions] TEXT(255),
  [FMTscale_Left] SHORT,
  [FMTscale_Right] SHORT,
  [FMTspecs_Left] SHORT,
  [FMTspecs_Right] SHORT,
  [FMTcalcs_Left] SHORT,
  [FMTcalcs_Right] SHORT,
  [FMTsamps_Left] SHORT,
  [FMTsamps_Right] SHORT,
  [Version] TEXT(20),
  [ChOpt Style] SHORT,
  [ChOpt Most Recent] SHORT,
  [ChOpt Chart Width] SHORT,
  [ChOpt SD Type] TEXT(20),
  [Spare1] TEXT(255),
  [Spare2] TEXT(255),
  CONSTRAINT PrimaryKey PRIMARY KEY ([Characteristic ---- Dept/Process])
);

-- The traceability and number fields shared by every characteristic table,
-- in column order: Date, Time, the fields, Invalidated.
CREATE TABLE [_QDZ3_Variable Field Descriptions] (
  [Name] TEXT(50),
  [Type] TEXT(20),
  [Format] TEXT(20)
);

-- Present in every Part file, never read or written.
CREATE TABLE [_QDZ4_Attribute Field Descriptions] (
  [Name] TEXT(50),
  [Type] TEXT(20),
  [Format] TEXT(20)
);

-- Each characteristic gets a table of its own, named by its key (U+00B7 for
-- "."), one row per subgroup, one column per field of its field list:
--   CREATE TABLE [<key>] ([Date] DATETIME, [Time] DATETIME,
--     [Sample 1] NUMBER, ... (or the attribute counts and descriptions),
--     [<traceability field>] TEXT(<width>) or NUMBER, ...,
--     [Invalidated] TEXT(1),
--     CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));
