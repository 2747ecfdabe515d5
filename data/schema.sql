-- trallis: every table of junos_cmds.db.
--
-- trallis-mkdb runs this file on an empty database, then defaults.sql, in one
-- transaction. Column order is part of the format: the members of a family are
-- copied into each other whole ("insert into X_pmt select * from X_temp"),
-- .tbl dumps write and load the columns by position, and several readers take
-- "select *" columns by position. Never reorder columns; add new ones only at
-- the end of a table, and to every member of its family at once.
--
-- Conventions: text is TEXT COLLATE NOCASE; yes/no is INTEGER 0/1 (read as
-- non-zero = true); numbers are INTEGER (max_power is NUMERIC: it takes
-- fractions). "index" is a keyword and is always quoted. No column is ever
-- NULL: every column a writer may leave out has a default. Markers: 'UA'
-- unassigned, 'NA' not applicable (switch port addresses). Text a statement
-- never set is '' where the readers treat "no value" as such.

-- ---------------------------------------------------------------------------
-- Grammar: one table per word level. commands1 holds the first words (ref is
-- the device kind 1 router, 2 switch, 3 PC); commandsN (N > 1) rows hang
-- under the row of commands(N-1) whose "Index" is their ref. command is a
-- keyword, a placeholder "<...>" or the marker end_cmd. routvar1..4 name
-- the configuration-text variables the row writes ('' for none).
-- ---------------------------------------------------------------------------

CREATE TABLE commands1 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    commandmode            TEXT COLLATE NOCASE NOT NULL CHECK (commandmode IN ('om', 'cm'))
);
CREATE INDEX commands1_ref ON commands1(ref);

CREATE TABLE commands2 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands2_ref ON commands2(ref);

CREATE TABLE commands3 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands3_ref ON commands3(ref);

CREATE TABLE commands4 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands4_ref ON commands4(ref);

CREATE TABLE commands5 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands5_ref ON commands5(ref);

CREATE TABLE commands6 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands6_ref ON commands6(ref);

CREATE TABLE commands7 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands7_ref ON commands7(ref);

CREATE TABLE commands8 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands8_ref ON commands8(ref);

CREATE TABLE commands9 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands9_ref ON commands9(ref);

CREATE TABLE commands10 (
    "Index"                INTEGER NOT NULL PRIMARY KEY CHECK ("Index" BETWEEN -32768 AND 32767),
    ref                    INTEGER NOT NULL,
    command                TEXT COLLATE NOCASE NOT NULL,
    command_desc           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    nextlevel              INTEGER NOT NULL DEFAULT 0 CHECK (nextlevel IN (0, 1)),
    leaf_stmt              INTEGER NOT NULL DEFAULT 0 CHECK (leaf_stmt IN (0, 1)),
    nextcmd_same_hierarchy INTEGER NOT NULL DEFAULT 0 CHECK (nextcmd_same_hierarchy IN (0, 1)),
    routvar1               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar2               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar3               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    routvar4               TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX commands10_ref ON commands10(ref);

-- Configuration-mode verbs, the first word of a configuration-mode line.
CREATE TABLE configmode_cmds1 (
    command      TEXT COLLATE NOCASE NOT NULL UNIQUE,
    command_desc TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);

-- ---------------------------------------------------------------------------
-- Devices of the loaded network and their models. Every per-device row of the
-- families refers to dev_names.dev_num. The _def twins hold the default lab.
-- ---------------------------------------------------------------------------

-- 0 dev_num, 1 dev_name; row order is load order (slot i of the device list).
CREATE TABLE dev_names (
    dev_num  INTEGER NOT NULL,
    dev_name TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE dev_names_def (
    dev_num  INTEGER NOT NULL,
    dev_name TEXT COLLATE NOCASE NOT NULL
);

-- 0 Dev_Index (kind: 1 router, 2 switch, 3 PC), 1 Dev_Cat (model),
-- 2 Device_Name; looked up by the device's host name.
CREATE TABLE Device (
    Dev_Index   INTEGER NOT NULL,
    Dev_Cat     TEXT COLLATE NOCASE NOT NULL,
    Device_Name TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE Device_def (
    Dev_Index   INTEGER NOT NULL,
    Dev_Cat     TEXT COLLATE NOCASE NOT NULL,
    Device_Name TEXT COLLATE NOCASE NOT NULL
);

-- Model of each device of a loaded or exported network:
-- 0 devmodel_id (= dev_num), 1 dev_name, 2 devmodel_name.
CREATE TABLE devmodel_info (
    devmodel_id   INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL,
    devmodel_name TEXT COLLATE NOCASE NOT NULL
);

-- Telnet logins; ref is the dev_num of the device logged into. Columns are
-- always named, never read by position.
CREATE TABLE userlogin_info (
    user_name TEXT COLLATE NOCASE NOT NULL,
    time_info TEXT COLLATE NOCASE NOT NULL,
    tty_from  TEXT COLLATE NOCASE NOT NULL,
    ref       INTEGER NOT NULL
);

-- ---------------------------------------------------------------------------
-- Configuration families: _temp candidate, _pmt committed, _roll the committed
-- rows before the last commit; every member has the same columns in the same
-- order. dev_num (dev_ref in the VLAN families) is the device key.
-- ---------------------------------------------------------------------------

-- interface_details: every interface of every device. All positions 0-10 are
-- read by position (rollback, .tbl loader). int_status 1 = enabled. The address,
-- mask, far-end and group columns read 'UA' while unassigned. interface_protocol
-- is 'r' (RIP group member), 'o' (OSPF interface), 'd' (written by the designer
-- export) or the default 'UA' (no routing mark: the path search applies no rule).
-- _def holds the default lab and refills _temp and _pmt when the simulator opens.
CREATE TABLE interface_details_temp (
    interface_name      TEXT COLLATE NOCASE NOT NULL,
    interface_ip        TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status          INTEGER NOT NULL DEFAULT 0,
    interface_mask      TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_dev            TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_name TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_ip   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_mask TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_group     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_protocol  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num             INTEGER NOT NULL
);
CREATE TABLE interface_details_pmt (
    interface_name      TEXT COLLATE NOCASE NOT NULL,
    interface_ip        TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status          INTEGER NOT NULL DEFAULT 0,
    interface_mask      TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_dev            TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_name TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_ip   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_mask TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_group     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_protocol  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num             INTEGER NOT NULL
);
CREATE TABLE interface_details_roll (
    interface_name      TEXT COLLATE NOCASE NOT NULL,
    interface_ip        TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status          INTEGER NOT NULL DEFAULT 0,
    interface_mask      TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_dev            TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_name TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_ip   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_mask TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_group     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_protocol  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num             INTEGER NOT NULL
);
CREATE TABLE interface_details_def (
    interface_name      TEXT COLLATE NOCASE NOT NULL,
    interface_ip        TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status          INTEGER NOT NULL DEFAULT 0,
    interface_mask      TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_dev            TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_name TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_ip   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    next_interface_mask TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_group     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    interface_protocol  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num             INTEGER NOT NULL
);

-- static_routes: positions 0-6 read by position (rollback). The statement names
-- dest_ip, dest_mask (prefix length digits), nexthop_ip and dev_num; preference,
-- metric and route_active keep these defaults and are only copied.
CREATE TABLE static_routes_temp (
    dest_ip      TEXT COLLATE NOCASE NOT NULL,
    dest_mask    TEXT COLLATE NOCASE NOT NULL,
    nexthop_ip   TEXT COLLATE NOCASE NOT NULL,
    preference   INTEGER NOT NULL DEFAULT 5,
    metric       INTEGER NOT NULL DEFAULT 0,
    route_active INTEGER NOT NULL DEFAULT 1,
    dev_num      INTEGER NOT NULL
);
CREATE TABLE static_routes_pmt (
    dest_ip      TEXT COLLATE NOCASE NOT NULL,
    dest_mask    TEXT COLLATE NOCASE NOT NULL,
    nexthop_ip   TEXT COLLATE NOCASE NOT NULL,
    preference   INTEGER NOT NULL DEFAULT 5,
    metric       INTEGER NOT NULL DEFAULT 0,
    route_active INTEGER NOT NULL DEFAULT 1,
    dev_num      INTEGER NOT NULL
);
CREATE TABLE static_routes_roll (
    dest_ip      TEXT COLLATE NOCASE NOT NULL,
    dest_mask    TEXT COLLATE NOCASE NOT NULL,
    nexthop_ip   TEXT COLLATE NOCASE NOT NULL,
    preference   INTEGER NOT NULL DEFAULT 5,
    metric       INTEGER NOT NULL DEFAULT 0,
    route_active INTEGER NOT NULL DEFAULT 1,
    dev_num      INTEGER NOT NULL
);

-- from_matchconditions: from-conditions of policy terms; a row holds either a
-- protocol or a prefix list, the other column stays ''. "index" numbers the rows
-- of the whole table. Read by column name.
CREATE TABLE from_matchconditions_temp (
    "index"     INTEGER NOT NULL,
    policy_name TEXT COLLATE NOCASE NOT NULL,
    term_name   TEXT COLLATE NOCASE NOT NULL,
    protocol    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    prefix_list TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num     INTEGER NOT NULL
);
CREATE TABLE from_matchconditions_pmt (
    "index"     INTEGER NOT NULL,
    policy_name TEXT COLLATE NOCASE NOT NULL,
    term_name   TEXT COLLATE NOCASE NOT NULL,
    protocol    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    prefix_list TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num     INTEGER NOT NULL
);
CREATE TABLE from_matchconditions_roll (
    "index"     INTEGER NOT NULL,
    policy_name TEXT COLLATE NOCASE NOT NULL,
    term_name   TEXT COLLATE NOCASE NOT NULL,
    protocol    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    prefix_list TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num     INTEGER NOT NULL
);

-- to_matchconditions: to-conditions of policy terms. Read by column name.
CREATE TABLE to_matchconditions_temp (
    "index"     INTEGER NOT NULL,
    policy_name TEXT COLLATE NOCASE NOT NULL,
    term_name   TEXT COLLATE NOCASE NOT NULL,
    protocol    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num     INTEGER NOT NULL
);
CREATE TABLE to_matchconditions_pmt (
    "index"     INTEGER NOT NULL,
    policy_name TEXT COLLATE NOCASE NOT NULL,
    term_name   TEXT COLLATE NOCASE NOT NULL,
    protocol    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num     INTEGER NOT NULL
);
CREATE TABLE to_matchconditions_roll (
    "index"     INTEGER NOT NULL,
    policy_name TEXT COLLATE NOCASE NOT NULL,
    term_name   TEXT COLLATE NOCASE NOT NULL,
    protocol    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num     INTEGER NOT NULL
);

-- then_actions: the action of a policy term (one row per device, policy, term).
-- Read by column name.
CREATE TABLE then_actions_temp (
    "index"            INTEGER NOT NULL,
    policy_name        TEXT COLLATE NOCASE NOT NULL,
    term_name          TEXT COLLATE NOCASE NOT NULL,
    flowcontrol_action TEXT COLLATE NOCASE NOT NULL,
    dev_num            INTEGER NOT NULL
);
CREATE TABLE then_actions_pmt (
    "index"            INTEGER NOT NULL,
    policy_name        TEXT COLLATE NOCASE NOT NULL,
    term_name          TEXT COLLATE NOCASE NOT NULL,
    flowcontrol_action TEXT COLLATE NOCASE NOT NULL,
    dev_num            INTEGER NOT NULL
);
CREATE TABLE then_actions_roll (
    "index"            INTEGER NOT NULL,
    policy_name        TEXT COLLATE NOCASE NOT NULL,
    term_name          TEXT COLLATE NOCASE NOT NULL,
    flowcontrol_action TEXT COLLATE NOCASE NOT NULL,
    dev_num            INTEGER NOT NULL
);

-- gropus (spelled so): one row per export policy of a RIP group. Read by column
-- name.
CREATE TABLE gropus_temp (
    "index"       INTEGER NOT NULL,
    group_name    TEXT COLLATE NOCASE NOT NULL,
    export_policy TEXT COLLATE NOCASE NOT NULL,
    dev_num       INTEGER NOT NULL
);
CREATE TABLE gropus_pmt (
    "index"       INTEGER NOT NULL,
    group_name    TEXT COLLATE NOCASE NOT NULL,
    export_policy TEXT COLLATE NOCASE NOT NULL,
    dev_num       INTEGER NOT NULL
);
CREATE TABLE gropus_roll (
    "index"       INTEGER NOT NULL,
    group_name    TEXT COLLATE NOCASE NOT NULL,
    export_policy TEXT COLLATE NOCASE NOT NULL,
    dev_num       INTEGER NOT NULL
);

-- neighbors: one row per import policy of a RIP neighbour (an interface name).
-- Read by column name.
CREATE TABLE neighbors_temp (
    "index"       INTEGER NOT NULL,
    neighbor_name TEXT COLLATE NOCASE NOT NULL,
    import_policy TEXT COLLATE NOCASE NOT NULL,
    dev_num       INTEGER NOT NULL
);
CREATE TABLE neighbors_pmt (
    "index"       INTEGER NOT NULL,
    neighbor_name TEXT COLLATE NOCASE NOT NULL,
    import_policy TEXT COLLATE NOCASE NOT NULL,
    dev_num       INTEGER NOT NULL
);
CREATE TABLE neighbors_roll (
    "index"       INTEGER NOT NULL,
    neighbor_name TEXT COLLATE NOCASE NOT NULL,
    import_policy TEXT COLLATE NOCASE NOT NULL,
    dev_num       INTEGER NOT NULL
);

-- area: OSPF areas per device. area_type 'D' normal (the default, never written),
-- 'S' stub, 'T' stub without summaries. Read by column name.
CREATE TABLE area_temp (
    "index"         INTEGER NOT NULL,
    area_num        INTEGER NOT NULL,
    dev_num         INTEGER NOT NULL,
    con_to_backbone INTEGER NOT NULL DEFAULT 0,
    area_type       TEXT COLLATE NOCASE NOT NULL DEFAULT 'D'
);
CREATE TABLE area_pmt (
    "index"         INTEGER NOT NULL,
    area_num        INTEGER NOT NULL,
    dev_num         INTEGER NOT NULL,
    con_to_backbone INTEGER NOT NULL DEFAULT 0,
    area_type       TEXT COLLATE NOCASE NOT NULL DEFAULT 'D'
);
CREATE TABLE area_roll (
    "index"         INTEGER NOT NULL,
    area_num        INTEGER NOT NULL,
    dev_num         INTEGER NOT NULL,
    con_to_backbone INTEGER NOT NULL DEFAULT 0,
    area_type       TEXT COLLATE NOCASE NOT NULL DEFAULT 'D'
);

-- ospf_interfaces: one row per interface in an area; ref = "index" of its area
-- row. Read by column name.
CREATE TABLE ospf_interfaces_temp (
    "index"        INTEGER NOT NULL,
    interface_name TEXT COLLATE NOCASE NOT NULL,
    ref            INTEGER NOT NULL
);
CREATE TABLE ospf_interfaces_pmt (
    "index"        INTEGER NOT NULL,
    interface_name TEXT COLLATE NOCASE NOT NULL,
    ref            INTEGER NOT NULL
);
CREATE TABLE ospf_interfaces_roll (
    "index"        INTEGER NOT NULL,
    interface_name TEXT COLLATE NOCASE NOT NULL,
    ref            INTEGER NOT NULL
);

-- ospf_neighbors: neighbours named under an area interface; ref = "index" of
-- the ospf_interfaces row. Read by column name.
CREATE TABLE ospf_neighbors_temp (
    "index"  INTEGER NOT NULL,
    neighbor TEXT COLLATE NOCASE NOT NULL,
    ref      INTEGER NOT NULL
);
CREATE TABLE ospf_neighbors_pmt (
    "index"  INTEGER NOT NULL,
    neighbor TEXT COLLATE NOCASE NOT NULL,
    ref      INTEGER NOT NULL
);
CREATE TABLE ospf_neighbors_roll (
    "index"  INTEGER NOT NULL,
    neighbor TEXT COLLATE NOCASE NOT NULL,
    ref      INTEGER NOT NULL
);

-- vlan_details: VLANs of a switch; readers take 0 vlan_id and 1 vlan_name by
-- position. A VLAN created by a statement other than vlan-id has no id
-- (vlan_id NULL, the one column that may be NULL: it prints nothing and never
-- equals an id); unset text settings are '' (printed as nothing);
-- logical_interface_number 0 = no unit.
CREATE TABLE vlan_details_temp (
    vlan_id                  INTEGER,
    vlan_name                TEXT COLLATE NOCASE NOT NULL,
    primary_vlanname         TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    vlan_range               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    description              TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    mac_table_aging          TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    l3interface              TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    logical_interface_number INTEGER NOT NULL DEFAULT 0,
    address                  TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    port_mode                TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_ref                  INTEGER NOT NULL
);
CREATE TABLE vlan_details_pmt (
    vlan_id                  INTEGER,
    vlan_name                TEXT COLLATE NOCASE NOT NULL,
    primary_vlanname         TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    vlan_range               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    description              TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    mac_table_aging          TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    l3interface              TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    logical_interface_number INTEGER NOT NULL DEFAULT 0,
    address                  TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    port_mode                TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_ref                  INTEGER NOT NULL
);
CREATE TABLE vlan_details_roll (
    vlan_id                  INTEGER,
    vlan_name                TEXT COLLATE NOCASE NOT NULL,
    primary_vlanname         TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    vlan_range               TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    description              TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    mac_table_aging          TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    l3interface              TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    logical_interface_number INTEGER NOT NULL DEFAULT 0,
    address                  TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    port_mode                TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_ref                  INTEGER NOT NULL
);

-- vlan_interfacedet: VLAN membership of switch ports; 0 int_name and 1 vlan_name
-- read by position.
CREATE TABLE vlan_interfacedet_temp (
    int_name  TEXT COLLATE NOCASE NOT NULL,
    vlan_name TEXT COLLATE NOCASE NOT NULL,
    dev_ref   INTEGER NOT NULL
);
CREATE TABLE vlan_interfacedet_pmt (
    int_name  TEXT COLLATE NOCASE NOT NULL,
    vlan_name TEXT COLLATE NOCASE NOT NULL,
    dev_ref   INTEGER NOT NULL
);
CREATE TABLE vlan_interfacedet_roll (
    int_name  TEXT COLLATE NOCASE NOT NULL,
    vlan_name TEXT COLLATE NOCASE NOT NULL,
    dev_ref   INTEGER NOT NULL
);

-- poe_details: PoE per switch port; positions 0-3 read by position. int_status
-- 1 = PoE enabled; max_power in watts (fractions allowed), 0 = not set;
-- priority 'high'/'low', 'UA' = not set (shown as low).
CREATE TABLE poe_details_temp (
    int_name   TEXT COLLATE NOCASE NOT NULL,
    int_status INTEGER NOT NULL DEFAULT 0,
    max_power  NUMERIC NOT NULL DEFAULT 0,
    priority   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num    INTEGER NOT NULL
);
CREATE TABLE poe_details_pmt (
    int_name   TEXT COLLATE NOCASE NOT NULL,
    int_status INTEGER NOT NULL DEFAULT 0,
    max_power  NUMERIC NOT NULL DEFAULT 0,
    priority   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num    INTEGER NOT NULL
);
CREATE TABLE poe_details_roll (
    int_name   TEXT COLLATE NOCASE NOT NULL,
    int_status INTEGER NOT NULL DEFAULT 0,
    max_power  NUMERIC NOT NULL DEFAULT 0,
    priority   TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    dev_num    INTEGER NOT NULL
);

-- stp_details: STP bridge settings, one row per device; every position is read
-- (2 hello_time, 3 forward_delay, 4 max_age, 5 bridge_priority, 7 stp_status;
-- 0 dev_num, 1 dev_name, 6 root_switch). Timers 0 = not set. A row made with
-- only its number and name reads bridge priority 32768. root_switch 1 makes the
-- device the root bridge; stp_status 1 = STP disabled.
CREATE TABLE stp_details_temp (
    dev_num         INTEGER NOT NULL,
    dev_name        TEXT COLLATE NOCASE NOT NULL,
    hello_time      INTEGER NOT NULL DEFAULT 0,
    forward_delay   INTEGER NOT NULL DEFAULT 0,
    max_age         INTEGER NOT NULL DEFAULT 0,
    bridge_priority INTEGER NOT NULL DEFAULT 32768,
    root_switch     INTEGER NOT NULL DEFAULT 0,
    stp_status      INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE stp_details_pmt (
    dev_num         INTEGER NOT NULL,
    dev_name        TEXT COLLATE NOCASE NOT NULL,
    hello_time      INTEGER NOT NULL DEFAULT 0,
    forward_delay   INTEGER NOT NULL DEFAULT 0,
    max_age         INTEGER NOT NULL DEFAULT 0,
    bridge_priority INTEGER NOT NULL DEFAULT 32768,
    root_switch     INTEGER NOT NULL DEFAULT 0,
    stp_status      INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE stp_details_roll (
    dev_num         INTEGER NOT NULL,
    dev_name        TEXT COLLATE NOCASE NOT NULL,
    hello_time      INTEGER NOT NULL DEFAULT 0,
    forward_delay   INTEGER NOT NULL DEFAULT 0,
    max_age         INTEGER NOT NULL DEFAULT 0,
    bridge_priority INTEGER NOT NULL DEFAULT 32768,
    root_switch     INTEGER NOT NULL DEFAULT 0,
    stp_status      INTEGER NOT NULL DEFAULT 0
);

-- stp_interfacedet: STP per port ("all" = every port of the switch); positions
-- 1 edge, 2 mode ('UA' = not set), 3 norootport, 4 port_priority (0 = not set,
-- read as 128) are read by position; 0 int_name, 5 dev_num, 6 dev_name.
CREATE TABLE stp_interfacedet_temp (
    int_name      TEXT COLLATE NOCASE NOT NULL,
    edge          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    mode          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    norootport    INTEGER NOT NULL DEFAULT 0,
    port_priority INTEGER NOT NULL DEFAULT 0,
    dev_num       INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE stp_interfacedet_pmt (
    int_name      TEXT COLLATE NOCASE NOT NULL,
    edge          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    mode          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    norootport    INTEGER NOT NULL DEFAULT 0,
    port_priority INTEGER NOT NULL DEFAULT 0,
    dev_num       INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE stp_interfacedet_roll (
    int_name      TEXT COLLATE NOCASE NOT NULL,
    edge          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    mode          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    norootport    INTEGER NOT NULL DEFAULT 0,
    port_priority INTEGER NOT NULL DEFAULT 0,
    dev_num       INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL
);

-- vstp_details: VSTP bridge settings per device and VLAN; positions 0-7 read by
-- position. Timers 0 = not set; bridge priority 32768 until set.
CREATE TABLE vstp_details_temp (
    dev_num         INTEGER NOT NULL,
    dev_name        TEXT COLLATE NOCASE NOT NULL,
    vlan_id         INTEGER NOT NULL,
    vlan_name       TEXT COLLATE NOCASE NOT NULL,
    bridge_priority INTEGER NOT NULL DEFAULT 32768,
    hello_time      INTEGER NOT NULL DEFAULT 0,
    forward_delay   INTEGER NOT NULL DEFAULT 0,
    max_age         INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE vstp_details_pmt (
    dev_num         INTEGER NOT NULL,
    dev_name        TEXT COLLATE NOCASE NOT NULL,
    vlan_id         INTEGER NOT NULL,
    vlan_name       TEXT COLLATE NOCASE NOT NULL,
    bridge_priority INTEGER NOT NULL DEFAULT 32768,
    hello_time      INTEGER NOT NULL DEFAULT 0,
    forward_delay   INTEGER NOT NULL DEFAULT 0,
    max_age         INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE vstp_details_roll (
    dev_num         INTEGER NOT NULL,
    dev_name        TEXT COLLATE NOCASE NOT NULL,
    vlan_id         INTEGER NOT NULL,
    vlan_name       TEXT COLLATE NOCASE NOT NULL,
    bridge_priority INTEGER NOT NULL DEFAULT 32768,
    hello_time      INTEGER NOT NULL DEFAULT 0,
    forward_delay   INTEGER NOT NULL DEFAULT 0,
    max_age         INTEGER NOT NULL DEFAULT 0
);

-- vstp_interfacedet: VSTP port settings, one row per device and VLAN; positions
-- 0-12 read by position. int_name is 'none' (no interface) until an interface
-- statement names one; the five text settings read 'UA' while unset;
-- int_status 1 = disabled; cost and port_priority 0 = not set.
CREATE TABLE vstp_interfacedet_temp (
    dev_num       INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL,
    vlan_id       INTEGER NOT NULL,
    vlan_name     TEXT COLLATE NOCASE NOT NULL,
    int_name      TEXT COLLATE NOCASE NOT NULL DEFAULT 'none',
    block         TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    log           TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status    INTEGER NOT NULL DEFAULT 0,
    cost          INTEGER NOT NULL DEFAULT 0,
    edge          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    mode          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    norootport    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    port_priority INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE vstp_interfacedet_pmt (
    dev_num       INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL,
    vlan_id       INTEGER NOT NULL,
    vlan_name     TEXT COLLATE NOCASE NOT NULL,
    int_name      TEXT COLLATE NOCASE NOT NULL DEFAULT 'none',
    block         TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    log           TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status    INTEGER NOT NULL DEFAULT 0,
    cost          INTEGER NOT NULL DEFAULT 0,
    edge          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    mode          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    norootport    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    port_priority INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE vstp_interfacedet_roll (
    dev_num       INTEGER NOT NULL,
    dev_name      TEXT COLLATE NOCASE NOT NULL,
    vlan_id       INTEGER NOT NULL,
    vlan_name     TEXT COLLATE NOCASE NOT NULL,
    int_name      TEXT COLLATE NOCASE NOT NULL DEFAULT 'none',
    block         TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    log           TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    int_status    INTEGER NOT NULL DEFAULT 0,
    cost          INTEGER NOT NULL DEFAULT 0,
    edge          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    mode          TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    norootport    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    port_priority INTEGER NOT NULL DEFAULT 0
);

-- BGP_details: BGP identity, one row per router; 0 as_number read by position
-- (0 = no AS configured); router_id '' until set.
CREATE TABLE BGP_details_temp (
    as_number INTEGER NOT NULL DEFAULT 0,
    router_id TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num   INTEGER NOT NULL
);
CREATE TABLE BGP_details_pmt (
    as_number INTEGER NOT NULL DEFAULT 0,
    router_id TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num   INTEGER NOT NULL
);
CREATE TABLE BGP_details_roll (
    as_number INTEGER NOT NULL DEFAULT 0,
    router_id TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    dev_num   INTEGER NOT NULL
);

-- BGP_negdetails: BGP group settings and neighbours, several rows per group;
-- every position is read (0 group_name, 1 type_name, 2 peer_as, 3 peer_address,
-- 4 negdetails_id, read and dropped, 5 dev_num, 6 hold_time). Unset texts read
-- 'UA', unset numbers 0.
CREATE TABLE BGP_negdetails_temp (
    group_name    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    type_name     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    peer_as       INTEGER NOT NULL DEFAULT 0,
    peer_address  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    negdetails_id INTEGER NOT NULL DEFAULT 0,
    dev_num       INTEGER NOT NULL,
    hold_time     INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BGP_negdetails_pmt (
    group_name    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    type_name     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    peer_as       INTEGER NOT NULL DEFAULT 0,
    peer_address  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    negdetails_id INTEGER NOT NULL DEFAULT 0,
    dev_num       INTEGER NOT NULL,
    hold_time     INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BGP_negdetails_roll (
    group_name    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    type_name     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    peer_as       INTEGER NOT NULL DEFAULT 0,
    peer_address  TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    negdetails_id INTEGER NOT NULL DEFAULT 0,
    dev_num       INTEGER NOT NULL,
    hold_time     INTEGER NOT NULL DEFAULT 0
);

-- ---------------------------------------------------------------------------
-- Spanning-tree work tables, emptied and refilled by each computation.
-- ports, rootport and desport are read by position (2, 3, 4).
-- ---------------------------------------------------------------------------

CREATE TABLE tempstp (
    rootswitch INTEGER NOT NULL DEFAULT 0,
    devname    TEXT COLLATE NOCASE NOT NULL,
    ports      TEXT COLLATE NOCASE NOT NULL,
    rootport   INTEGER NOT NULL DEFAULT 0,
    desport    INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE tempvstp (
    rootswitch INTEGER NOT NULL DEFAULT 0,
    devname    TEXT COLLATE NOCASE NOT NULL,
    ports      TEXT COLLATE NOCASE NOT NULL,
    rootport   INTEGER NOT NULL DEFAULT 0,
    desport    INTEGER NOT NULL DEFAULT 0,
    vlannum    INTEGER NOT NULL DEFAULT 0
);

-- ---------------------------------------------------------------------------
-- Network designer: the design being edited, and read-only reference rows.
-- ---------------------------------------------------------------------------

-- One row per placed device: 0 host_id (filled by the database), 1 hostname,
-- then canvas position and model id (devicetemplate.Sno), read by name.
CREATE TABLE hostnames (
    host_id   INTEGER PRIMARY KEY,
    hostname  TEXT COLLATE NOCASE NOT NULL,
    xpos      INTEGER NOT NULL DEFAULT 0,
    ypos      INTEGER NOT NULL DEFAULT 0,
    devtempid INTEGER NOT NULL DEFAULT 0
);

-- One row per interface of a placed device; all twelve positions are relied on.
-- New rows name mediatype, hostname, media_cat and Srno (switch ports also
-- ipadd and maskadd 'NA'); cable removal resets the last six to these defaults.
CREATE TABLE IP_Info (
    mediatype   TEXT COLLATE NOCASE NOT NULL,
    ipadd       TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    maskadd     TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    hostname    TEXT COLLATE NOCASE NOT NULL,
    connected   INTEGER NOT NULL DEFAULT 0,
    todevice    TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    tointerface TEXT COLLATE NOCASE NOT NULL DEFAULT 'UA',
    lineno      INTEGER NOT NULL DEFAULT 0,
    media_cat   TEXT COLLATE NOCASE NOT NULL,
    label_x     INTEGER NOT NULL DEFAULT 0,
    label_y     INTEGER NOT NULL DEFAULT 0,
    Srno        INTEGER NOT NULL
);

-- Base MAC address of every switch placed in the designer.
CREATE TABLE switch_macaddr (
    mac_addr TEXT COLLATE NOCASE NOT NULL,
    dev_name TEXT COLLATE NOCASE NOT NULL
);

-- Reference: what each device model allows, one row per model (rows in
-- device_models.sql): its kind (1 router, 2 switch, 3 PC), the highest VLAN id
-- a vlan-id statement may give (0: no VLANs), the most PoE watts a port may be
-- given, the watts a PoE port shows while none was set, and which ports
-- supply power: 'none', 'all', 'first8' (ge-0/0/0 to ge-0/0/7) or 'pic0' (not
-- the uplink ports).
CREATE TABLE model_limits (
    model             TEXT COLLATE NOCASE NOT NULL,
    kind              INTEGER NOT NULL,
    vlan_id_max       INTEGER NOT NULL DEFAULT 0,
    poe_max_watts     NUMERIC NOT NULL DEFAULT 0,
    poe_default_watts NUMERIC NOT NULL DEFAULT 0,
    poe_ports         TEXT COLLATE NOCASE NOT NULL DEFAULT 'none'
);

-- Reference: one row per device model; hostnames.devtempid = Sno.
CREATE TABLE devicetemplate (
    Sno    INTEGER PRIMARY KEY,
    device TEXT COLLATE NOCASE NOT NULL
);

-- Reference: one row per device model, device_id = devicetemplate.Sno of the
-- same model; device_name = its series, the designer's palette group;
-- position 3 configure = interfaces come from the slot tables.
CREATE TABLE Device_Models (
    device_id    INTEGER PRIMARY KEY,
    device_name  TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    device_model TEXT COLLATE NOCASE NOT NULL,
    configure    INTEGER NOT NULL DEFAULT 0
);

-- Reference: built-in ports ('Fixed-Slot') and accepted modules per model.
CREATE TABLE PIM_SlotInfo (
    pim_id        INTEGER PRIMARY KEY,
    devmodel_id   INTEGER NOT NULL,
    pim_des       TEXT COLLATE NOCASE NOT NULL,
    noof_pimslots INTEGER NOT NULL DEFAULT 0
);

-- Reference: kind and number of ports of each PIM_SlotInfo row.
CREATE TABLE Media_Info (
    pimslot_id INTEGER NOT NULL,
    media_type TEXT COLLATE NOCASE NOT NULL,
    noofports  INTEGER NOT NULL DEFAULT 0
);
