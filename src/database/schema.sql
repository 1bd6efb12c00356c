-- The one schema of every Keelstone database: the shipped content database, the profile copy and
-- the working database. The game, the content compiler and the test fixtures all build from it.
-- Columns that are read by position keep their order; see docs/writing-stories.md for encodings.

CREATE TABLE Profile (
    ID          INTEGER,
    Color       TEXT,
    Age         TEXT,
    Education   TEXT,
    Family      TEXT,
    Residence   TEXT,
    Occupation  TEXT,
    Struggles   TEXT,
    Goal        TEXT,
    Challenges  TEXT,
    Name        TEXT,
    InitialBank TEXT,
    TeamMember  TEXT,
    Cluster     TEXT
);

CREATE TABLE Cluster (
    ID                    INTEGER,
    SituationSocialImpact TEXT,
    Situation             TEXT,
    IsDone                TEXT
);

CREATE TABLE Situation (
    ID       INTEGER,
    APP      TEXT,
    SitIndex TEXT,
    IsDone   TEXT
);

CREATE TABLE Text (
    RowId       INTEGER,
    ID          TEXT,
    IsPlayer    TEXT,
    Speaker     TEXT,
    Content     TEXT,
    Next        TEXT,
    BankImpact  TEXT,
    BankSummary TEXT,
    TeamMember  TEXT,
    TeamValue   TEXT,
    TeamMessage TEXT
);

CREATE TABLE Mail (
    ID          TEXT,
    SitID       INTEGER,
    IsPlayer    TEXT,
    Speaker     TEXT,
    Subject     TEXT,
    Content     TEXT,
    Option      TEXT,
    Next        TEXT,
    BankImpact  TEXT,
    BankSummary TEXT,
    TeamMember  TEXT,
    TeamValue   TEXT,
    TeamMessage TEXT
);

CREATE TABLE News (
    ID          TEXT,
    Title       TEXT,
    Content     TEXT,
    Icon        TEXT,
    BankImpact  TEXT,
    BankSummary TEXT,
    ShowOrder   INTEGER
);

-- Value is numeric so that the member lists' "Value > 0" compares numbers, not texts.
-- The place of each shown item among those shown at the same closing (1 = the first to arrive),
-- so they read back in the order the player saw them. Saves from before it get it at their next
-- news write; until then their news reads in order number alone.
CREATE TABLE NewsShownRank (
    Title TEXT PRIMARY KEY,
    Rank  INTEGER
);

CREATE TABLE Team (
    ID      INTEGER,
    Member  TEXT,
    Value   NUMERIC,
    Message TEXT
);

CREATE TABLE TextHistory (
    ID       INTEGER,
    SitID    INTEGER,
    IsPlayer TEXT,
    Speaker  TEXT,
    Content  TEXT
);

CREATE TABLE MailHistory (
    ID       INTEGER,
    SitID    INTEGER,
    IsPlayer TEXT,
    Speaker  TEXT,
    Subject  TEXT,
    Content  TEXT
);

CREATE TABLE BankHistory (
    SitID      TEXT,
    Activity   TEXT,
    BankImpact TEXT,
    Balance    TEXT
);

-- Read by name with its row id, so it can carry a counter of its own; the counter is what makes
-- sqlite_sequence exist, and a new game copies that table so counters restart as shipped.
CREATE TABLE TeamHistory (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    Member  TEXT,
    Value   TEXT,
    Message TEXT
);

CREATE TABLE Version (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    Number  TEXT,
    Note    TEXT
);

-- How fast each text contact of a profile types, in words per minute. The content compiler writes a
-- row for every contact; a database without this table still plays, at the game's own speeds.
CREATE TABLE TypingSpeed (
    ProfileID      INTEGER,
    Speaker        TEXT,
    WordsPerMinute INTEGER
);

-- Story memory. A node's mark changes (App "Text", "Mail" or "News" and that table's ID), applied in
-- Seq order when the node is finished; Op is "set" or "add".
CREATE TABLE Memory (
    App    TEXT,
    NodeID TEXT,
    Seq    INTEGER,
    Op     TEXT,
    Name   TEXT,
    Value  INTEGER
);

-- Alternatives of follow-up Position (0 = first) of a node, tried in Seq order: the first whose
-- Condition holds is followed instead of the node's own Next entry. Next is a node id or "End".
CREATE TABLE Branch (
    App       TEXT,
    NodeID    TEXT,
    Position  INTEGER,
    Seq       INTEGER,
    Condition TEXT,
    Next      TEXT
);

-- A situation whose condition is false when it would start is finished without playing.
CREATE TABLE SituationCondition (
    SitID     INTEGER,
    Condition TEXT
);

-- One row each time a mark changes, with its new value; a mark's value is its last row.
CREATE TABLE MemoryHistory (
    ID    INTEGER PRIMARY KEY AUTOINCREMENT,
    SitID INTEGER,
    Name  TEXT,
    Value INTEGER
);

-- The ending page's own words per profile and ending (Good "True" or "False"): every Text whose
-- Condition holds (empty: always), in Seq order.
CREATE TABLE Epilogue (
    ProfileID INTEGER,
    Good      TEXT,
    Seq       INTEGER,
    Condition TEXT,
    Text      TEXT
);

-- When a cluster happens in the story: ISO dates (YYYY-MM-DD), Start <= End. A profile whose
-- clusters have no row keeps the phone's own clock.
CREATE TABLE ClusterTime (
    ClusterID INTEGER,
    Start     TEXT,
    End       TEXT
);

-- A situation an author pinned to one day of its cluster's span (ISO date).
CREATE TABLE SituationTime (
    SituationID INTEGER,
    Day         TEXT
);

-- Story lines in other languages: ID is the line's catalogue id (docs/writing-stories.md, "Translating
-- a story"). A line without a row shows the English of its content table.
CREATE TABLE Translation (
    Language TEXT,
    ID       TEXT,
    Text     TEXT
);

-- The catalogue prefix of content rows whose own ID is not one: News rows ("<profile>.<situation>")
-- and Profile rows ("<profile>"). Text and Mail rows are keyed by their ID.
CREATE TABLE TranslationKey (
    TableName TEXT,
    RowID     TEXT,
    Key       TEXT
);

-- History reads look up one contact's newest lines and one situation's lines.
CREATE INDEX TextHistory_Speaker_ID ON TextHistory (Speaker, ID);
CREATE INDEX TextHistory_SitID_Speaker ON TextHistory (SitID, Speaker);
CREATE INDEX MailHistory_ID ON MailHistory (ID);
CREATE INDEX News_ShowOrder ON News (ShowOrder);
CREATE INDEX News_Title ON News (Title);
CREATE INDEX Text_ID ON Text (ID);
CREATE INDEX Mail_ID ON Mail (ID);
CREATE INDEX Translation_Language_ID ON Translation (Language, ID);
