-- trallis: rows of the default lab, run after schema.sql.
--
-- Three M10i routers cabled in a chain, each with spare ports:
--
--   R1 ge-0/0/0 ---- ge-0/0/0 R2 so-0/1/0 ---- so-0/1/0 R3
--
-- Every router has ge-0/0/0 and ge-0/0/1 (Gigabit Ethernet PIC 0 of FPC 0),
-- so-0/1/0 (SONET PIC 1) and fe-0/2/0 (Fast Ethernet PIC 2). All interfaces
-- are enabled and unaddressed; a cabled port names its far end, a spare port
-- has next_dev 'UA'. jconfig_def.jcf holds one block per device with exactly
-- these interfaces.

INSERT INTO dev_names_def (dev_num, dev_name) VALUES
    (1, 'R1'),
    (2, 'R2'),
    (3, 'R3');

INSERT INTO Device_def (Dev_Index, Dev_Cat, Device_Name) VALUES
    (1, 'M10i', 'R1'),
    (1, 'M10i', 'R2'),
    (1, 'M10i', 'R3');

INSERT INTO interface_details_def
    (interface_name, interface_ip, int_status, interface_mask,
     next_dev, next_interface_name, next_interface_ip, next_interface_mask,
     interface_group, interface_protocol, dev_num)
VALUES
    -- R1
    ('ge-0/0/0', 'UA', 1, 'UA', 'R2', 'ge-0/0/0', 'UA', 'UA', 'UA', 'UA', 1),
    ('ge-0/0/1', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 1),
    ('so-0/1/0', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 1),
    ('fe-0/2/0', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 1),
    -- R2
    ('ge-0/0/0', 'UA', 1, 'UA', 'R1', 'ge-0/0/0', 'UA', 'UA', 'UA', 'UA', 2),
    ('ge-0/0/1', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 2),
    ('so-0/1/0', 'UA', 1, 'UA', 'R3', 'so-0/1/0', 'UA', 'UA', 'UA', 'UA', 2),
    ('fe-0/2/0', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 2),
    -- R3
    ('ge-0/0/0', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 3),
    ('ge-0/0/1', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 3),
    ('so-0/1/0', 'UA', 1, 'UA', 'R2', 'so-0/1/0', 'UA', 'UA', 'UA', 'UA', 3),
    ('fe-0/2/0', 'UA', 1, 'UA', 'UA', 'UA',       'UA', 'UA', 'UA', 'UA', 3);
