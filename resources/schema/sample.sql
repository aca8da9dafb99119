-- The sample Part file SAMPLE.MDB, run after partfile.sql: one part, two
-- traceability fields, a variable characteristic of five samples a
-- subgroup and an attribute one with four defect categories, 60 subgroups
-- each (two a day, 08:00 and 14:00). Jet SQL, one statement per ";".

INSERT INTO [_QDZ1_Part Description] ([Part Number], [Description], [Customer Name], [Customer Code], [Revision], [Creation Date])
  VALUES ('SAMPLE-100', 'Gear shaft', 'Northwind Gears', 'NW-01', 'B', #11/2/2026 7:30:00#);

INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name], [Type], [Format]) VALUES ('Date', 'Date', '10,IR');
INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name], [Type], [Format]) VALUES ('Time', 'Date', '11,IR');
INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name], [Type], [Format]) VALUES ('Shift', 'text', '3,PIR');
INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name], [Type], [Format]) VALUES ('Operator', 'text', '10,PIR');
INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name], [Type], [Format]) VALUES ('Invalidated', 'text', '1,IR');

-- The variable characteristic: a bore diameter of 10.000 +/- 0.050 mm.
INSERT INTO [_QDZ2_Char Descriptions] VALUES ('Diameter ---- Turning', 'V', 0, 5, 10.05, 10, 9.95, 'X', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, '', 0, 9, 7, 0, 80, '', 0, 2, '9600,N,8,1', 0, 0, '', '', '', '', '', 2, 3, 2, 3, 2, 4, 2, 3, '1.0', 1, 60, 30, 'R/d2', 'example.att', '**00000000000000xxxxxxxxxx,0050,0080,0300,0200');
CREATE TABLE [Diameter ---- Turning] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, [Sample 2] NUMBER,
  [Sample 3] NUMBER, [Sample 4] NUMBER, [Sample 5] NUMBER, [Shift] TEXT(3), [Operator] TEXT(10), [Invalidated] TEXT(1),
  CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));
INSERT INTO [Diameter ---- Turning] VALUES (#11/2/2026#, #08:00:00#, 9.971, 9.987, 9.989, 10.011, 10.002, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/2/2026#, #14:00:00#, 10.002, 10.004, 9.994, 10.033, 9.986, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/3/2026#, #08:00:00#, 9.978, 9.980, 10.007, 9.977, 9.986, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/3/2026#, #14:00:00#, 9.990, 9.984, 10.011, 9.983, 9.989, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/4/2026#, #08:00:00#, 9.964, 9.989, 10.004, 10.002, 10.003, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/4/2026#, #14:00:00#, 9.997, 10.002, 9.986, 10.002, 10.000, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/5/2026#, #08:00:00#, 9.991, 10.011, 10.019, 10.009, 9.997, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/5/2026#, #14:00:00#, 9.985, 10.006, 10.005, 9.980, 10.000, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/6/2026#, #08:00:00#, 10.019, 10.013, 9.988, 9.998, 10.011, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/6/2026#, #14:00:00#, 10.011, 9.994, 9.997, 9.998, 9.990, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/7/2026#, #08:00:00#, 10.013, 10.012, 10.013, 10.002, 10.017, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/7/2026#, #14:00:00#, 9.997, 9.989, 10.017, 9.990, 10.004, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/8/2026#, #08:00:00#, 10.001, 10.011, 10.000, 10.001, 9.998, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/8/2026#, #14:00:00#, 10.006, 9.999, 9.994, 10.011, 9.995, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/9/2026#, #08:00:00#, 9.987, 10.000, 10.001, 9.995, 9.984, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/9/2026#, #14:00:00#, 9.987, 10.004, 10.009, 10.001, 9.993, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/10/2026#, #08:00:00#, 9.998, 9.989, 9.988, 10.012, 9.995, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/10/2026#, #14:00:00#, 10.017, 9.988, 9.998, 9.994, 9.991, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/11/2026#, #08:00:00#, 10.016, 9.988, 9.988, 10.001, 10.017, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/11/2026#, #14:00:00#, 10.004, 9.991, 10.000, 9.997, 10.002, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/12/2026#, #08:00:00#, 9.981, 9.992, 10.007, 9.984, 10.003, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/12/2026#, #14:00:00#, 10.009, 9.997, 9.995, 10.024, 9.991, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/13/2026#, #08:00:00#, 9.999, 9.998, 10.014, 9.987, 10.013, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/13/2026#, #14:00:00#, 9.995, 10.009, 9.982, 9.986, 9.992, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/14/2026#, #08:00:00#, 10.020, 9.998, 9.998, 10.013, 10.018, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/14/2026#, #14:00:00#, 9.991, 9.992, 9.990, 9.995, 9.988, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/15/2026#, #08:00:00#, 9.997, 10.007, 10.015, 10.000, 9.989, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/15/2026#, #14:00:00#, 10.008, 9.997, 10.017, 10.007, 9.994, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/16/2026#, #08:00:00#, 10.016, 10.013, 9.986, 9.984, 9.997, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/16/2026#, #14:00:00#, 9.984, 10.006, 10.004, 10.017, 9.994, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/17/2026#, #08:00:00#, 9.994, 10.009, 9.988, 10.018, 9.997, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/17/2026#, #14:00:00#, 9.991, 10.002, 9.998, 10.006, 9.987, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/18/2026#, #08:00:00#, 9.995, 10.023, 10.004, 9.987, 10.006, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/18/2026#, #14:00:00#, 9.988, 10.005, 9.992, 10.018, 9.996, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/19/2026#, #08:00:00#, 9.990, 10.003, 9.996, 10.017, 9.990, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/19/2026#, #14:00:00#, 9.995, 9.997, 9.984, 9.996, 10.003, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/20/2026#, #08:00:00#, 10.001, 9.989, 10.018, 10.009, 10.005, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/20/2026#, #14:00:00#, 10.013, 9.998, 9.982, 9.992, 9.992, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/21/2026#, #08:00:00#, 10.005, 10.010, 10.006, 9.992, 10.014, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/21/2026#, #14:00:00#, 9.990, 10.011, 9.989, 10.005, 9.987, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/22/2026#, #08:00:00#, 9.986, 10.010, 9.991, 10.015, 9.984, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/22/2026#, #14:00:00#, 9.999, 9.991, 9.990, 9.998, 9.990, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/23/2026#, #08:00:00#, 9.985, 9.992, 10.002, 9.992, 10.014, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/23/2026#, #14:00:00#, 10.005, 10.005, 9.993, 10.012, 10.000, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/24/2026#, #08:00:00#, 9.994, 9.990, 9.996, 9.991, 10.016, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/24/2026#, #14:00:00#, 10.002, 9.987, 9.996, 10.019, 10.013, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/25/2026#, #08:00:00#, 9.989, 9.988, 10.037, 10.009, 10.033, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/25/2026#, #14:00:00#, 10.008, 10.009, 10.011, 10.001, 9.999, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/26/2026#, #08:00:00#, 10.006, 10.000, 10.014, 9.997, 10.003, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/26/2026#, #14:00:00#, 10.005, 10.017, 10.004, 10.030, 10.000, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/27/2026#, #08:00:00#, 10.001, 10.017, 10.019, 9.981, 10.009, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/27/2026#, #14:00:00#, 9.987, 10.013, 9.990, 10.016, 10.010, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/28/2026#, #08:00:00#, 9.990, 9.991, 10.015, 10.021, 10.040, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/28/2026#, #14:00:00#, 10.027, 10.012, 10.022, 10.002, 10.006, 'B', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/29/2026#, #08:00:00#, 10.015, 10.025, 9.981, 9.999, 9.997, 'A', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/29/2026#, #14:00:00#, 10.005, 10.020, 10.002, 10.016, 10.003, 'B', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/30/2026#, #08:00:00#, 10.007, 10.010, 10.007, 10.005, 10.012, 'A', 'R. Patel', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#11/30/2026#, #14:00:00#, 10.028, 10.014, 10.002, 10.025, 10.001, 'B', 'J. Smith', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#12/1/2026#, #08:00:00#, 9.989, 10.017, 10.015, 9.997, 9.997, 'A', 'M. Chen', 'N');
INSERT INTO [Diameter ---- Turning] VALUES (#12/1/2026#, #14:00:00#, 9.995, 10.018, 10.006, 10.004, 10.011, 'B', 'R. Patel', 'N');

-- The attribute characteristic: 50 pieces inspected a subgroup, the
-- defects found in four categories.
INSERT INTO [_QDZ2_Char Descriptions] VALUES ('Surface Defects ---- Final Inspection', 'A', 0, 4, 0, 0, 0, 'P', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, '', 0, 9, 7, 0, 80, '', 0, 2, '9600,N,8,1', 0, 0, '', '', '', '', '', 2, 3, 2, 3, 2, 4, 2, 3, '1.0', 1, 60, 30, 'R/d2', 'example.att', '**00000000000000xxxxxxxxxx,0050,0080,0300,0200');
CREATE TABLE [Surface Defects ---- Final Inspection] ([Date] DATETIME, [Time] DATETIME, [# of pcs] NUMBER, [NC pcs] NUMBER,
  [Desc_#1] TEXT(17), [Count_#1] NUMBER, [Desc_#2] TEXT(17), [Count_#2] NUMBER, [Desc_#3] TEXT(17), [Count_#3] NUMBER,
  [Desc_#4] TEXT(17), [Count_#4] NUMBER, [Shift] TEXT(3), [Operator] TEXT(10), [Invalidated] TEXT(1),
  CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/2/2026#, #08:00:00#, 50, 4, 'Scratch', 3, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/2/2026#, #14:00:00#, 50, 3, 'Scratch', 1, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/3/2026#, #08:00:00#, 50, 2, 'Scratch', 2, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/3/2026#, #14:00:00#, 50, 3, 'Scratch', 1, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/4/2026#, #08:00:00#, 50, 0, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/4/2026#, #14:00:00#, 50, 0, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/5/2026#, #08:00:00#, 50, 2, 'Scratch', 0, 'Dent', 0, 'Burr', 1, 'Porosity', 1, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/5/2026#, #14:00:00#, 50, 1, 'Scratch', 0, 'Dent', 0, 'Burr', 1, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/6/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 0, 'Burr', 1, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/6/2026#, #14:00:00#, 50, 2, 'Scratch', 1, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/7/2026#, #08:00:00#, 50, 6, 'Scratch', 3, 'Dent', 2, 'Burr', 1, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/7/2026#, #14:00:00#, 50, 2, 'Scratch', 1, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/8/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/8/2026#, #14:00:00#, 50, 3, 'Scratch', 1, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/9/2026#, #08:00:00#, 50, 0, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/9/2026#, #14:00:00#, 50, 2, 'Scratch', 1, 'Dent', 0, 'Burr', 1, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/10/2026#, #08:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/10/2026#, #14:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/11/2026#, #08:00:00#, 50, 4, 'Scratch', 3, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/11/2026#, #14:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/12/2026#, #08:00:00#, 50, 2, 'Scratch', 0, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/12/2026#, #14:00:00#, 50, 2, 'Scratch', 0, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/13/2026#, #08:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/13/2026#, #14:00:00#, 50, 4, 'Scratch', 2, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/14/2026#, #08:00:00#, 50, 4, 'Scratch', 3, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/14/2026#, #14:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/15/2026#, #08:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/15/2026#, #14:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/16/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 0, 'Burr', 1, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/16/2026#, #14:00:00#, 50, 3, 'Scratch', 1, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/17/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/17/2026#, #14:00:00#, 50, 4, 'Scratch', 3, 'Dent', 0, 'Burr', 1, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/18/2026#, #08:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/18/2026#, #14:00:00#, 50, 2, 'Scratch', 0, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/19/2026#, #08:00:00#, 50, 0, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/19/2026#, #14:00:00#, 50, 3, 'Scratch', 1, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/20/2026#, #08:00:00#, 50, 3, 'Scratch', 1, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/20/2026#, #14:00:00#, 50, 4, 'Scratch', 2, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/21/2026#, #08:00:00#, 50, 0, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/21/2026#, #14:00:00#, 50, 3, 'Scratch', 3, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/22/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/22/2026#, #14:00:00#, 50, 2, 'Scratch', 2, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/23/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/23/2026#, #14:00:00#, 50, 1, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 1, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/24/2026#, #08:00:00#, 50, 2, 'Scratch', 0, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/24/2026#, #14:00:00#, 50, 3, 'Scratch', 3, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/25/2026#, #08:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/25/2026#, #14:00:00#, 50, 1, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 1, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/26/2026#, #08:00:00#, 50, 2, 'Scratch', 1, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/26/2026#, #14:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/27/2026#, #08:00:00#, 50, 0, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/27/2026#, #14:00:00#, 50, 2, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 1, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/28/2026#, #08:00:00#, 50, 5, 'Scratch', 3, 'Dent', 1, 'Burr', 1, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/28/2026#, #14:00:00#, 50, 1, 'Scratch', 1, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/29/2026#, #08:00:00#, 50, 2, 'Scratch', 2, 'Dent', 0, 'Burr', 0, 'Porosity', 0, 'A', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/29/2026#, #14:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'B', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/30/2026#, #08:00:00#, 50, 1, 'Scratch', 0, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'R. Patel', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#11/30/2026#, #14:00:00#, 50, 1, 'Scratch', 0, 'Dent', 0, 'Burr', 0, 'Porosity', 1, 'B', 'J. Smith', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#12/1/2026#, #08:00:00#, 50, 4, 'Scratch', 3, 'Dent', 1, 'Burr', 0, 'Porosity', 0, 'A', 'M. Chen', 'N');
INSERT INTO [Surface Defects ---- Final Inspection] VALUES (#12/1/2026#, #14:00:00#, 50, 2, 'Scratch', 0, 'Dent', 2, 'Burr', 0, 'Porosity', 0, 'B', 'R. Patel', 'N');
