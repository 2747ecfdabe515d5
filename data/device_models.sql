-- trallis: the designer's reference rows, run after schema.sql.
--
-- devicetemplate, Device_Models and model_limits hold one row per model of
-- the palette (device_id = Sno of the same model). The designer's palette
-- shows the models in the order of device_id, grouped by device_name (a
-- group's models stand together); the connectors' group stands before the
-- first group of switches. device_name is also the model's series, which
-- some behaviour goes by (the J-series slot dialog, the EX2200 uplink
-- ports). The model lists live here only. PIM_SlotInfo holds per model its
-- built-in ports ('Fixed-Slot') and the modules its slots accept, each row
-- carrying the model's number of module slots; Media_Info gives the kind and
-- number of ports of each PIM_SlotInfo row (exactly one row each).
--
-- J-series routers: four built-in Gigabit Ethernet ports (ge-0/0/0..3) and
-- PIM slots (J2320 and J2350 three, J4350 and J6350 six, of which the slot
-- dialog offers three). M7i: two built-in Fast Ethernet ports (fe-1/3/0..1)
-- and four PIC slots. M10i: PICs only, four in each of its two FPCs. PC: one
-- Ethernet port. Switches: their ports are fixed by model, no slot rows.

INSERT INTO devicetemplate (Sno, device) VALUES
    (1, 'J2320'), (2, 'J2350'), (3, 'J4350'), (4, 'J6350'), (5, 'M7i'), (6, 'M10i'),
    (7, 'PC'),
    (8, 'EX2200-24T-4G'), (9, 'EX2200-24P-4G'), (10, 'EX3200-24T'), (11, 'EX3200-24P'),
    (12, 'EX8200-48T'), (13, 'EX8200-48T-ES'), (14, 'EX8200-48F'), (15, 'EX8200-48F-ES'),
    (16, 'EX8200-48PL'), (17, 'EX8200-48TL');

INSERT INTO Device_Models (device_id, device_name, device_model, configure) VALUES
    (1, 'J-Series Routers', 'J2320', 1),
    (2, 'J-Series Routers', 'J2350', 1),
    (3, 'J-Series Routers', 'J4350', 1),
    (4, 'J-Series Routers', 'J6350', 1),
    (5, 'M-Series Routers', 'M7i', 1),
    (6, 'M-Series Routers', 'M10i', 1),
    (7, 'Other devices', 'PC', 0),
    (8, 'EX2200-Series Switches', 'EX2200-24T-4G', 0),
    (9, 'EX2200-Series Switches', 'EX2200-24P-4G', 0),
    (10, 'EX3200-Series Switches', 'EX3200-24T', 0),
    (11, 'EX3200-Series Switches', 'EX3200-24P', 0),
    (12, 'EX8200-Series Switches', 'EX8200-48T', 0),
    (13, 'EX8200-Series Switches', 'EX8200-48T-ES', 0),
    (14, 'EX8200-Series Switches', 'EX8200-48F', 0),
    (15, 'EX8200-Series Switches', 'EX8200-48F-ES', 0),
    (16, 'EX8200-Series Switches', 'EX8200-48PL', 0),
    (17, 'EX8200-Series Switches', 'EX8200-48TL', 0);

-- pim_id = model * 10 + row: row 0 the built-in ports, then the modules.
INSERT INTO PIM_SlotInfo (pim_id, devmodel_id, pim_des, noof_pimslots) VALUES
    -- J2320, three PIM slots
    (10, 1, 'Fixed-Slot', 3),
    (11, 1, '2-port T1 PIM', 3),
    (12, 1, '2-port E1 PIM', 3),
    (13, 1, '2-port Synchronous Serial PIM', 3),
    (14, 1, '1-port DS3(T3) PIM', 3),
    (15, 1, '2-port FE PIM', 3),
    -- J2350, three PIM slots
    (20, 2, 'Fixed-Slot', 3),
    (21, 2, '2-port T1 PIM', 3),
    (22, 2, '2-port E1 PIM', 3),
    (23, 2, '2-port Synchronous Serial PIM', 3),
    (24, 2, '1-port DS3(T3) PIM', 3),
    (25, 2, '2-port FE PIM', 3),
    -- J4350, six PIM slots
    (30, 3, 'Fixed-Slot', 6),
    (31, 3, '2-port T1 PIM', 6),
    (32, 3, '2-port E1 PIM', 6),
    (33, 3, '2-port Synchronous Serial PIM', 6),
    (34, 3, '1-port DS3(T3) PIM', 6),
    (35, 3, '2-port FE PIM', 6),
    -- J6350, six PIM slots
    (40, 4, 'Fixed-Slot', 6),
    (41, 4, '2-port T1 PIM', 6),
    (42, 4, '2-port E1 PIM', 6),
    (43, 4, '2-port Synchronous Serial PIM', 6),
    (44, 4, '1-port DS3(T3) PIM', 6),
    (45, 4, '2-port FE PIM', 6),
    -- M7i, four PIC slots beside its built-in Fast Ethernet
    (50, 5, 'Fixed-Slot', 4),
    (51, 5, '2-port Sonet PIC', 4),
    (52, 5, '2-port Serial PIC', 4),
    (53, 5, '4-port FE PIC', 4),
    (54, 5, '1-port Gigabit Ethernet PIC', 4),
    -- M10i, four PICs in each of FPC 0 and FPC 1
    (61, 6, '2-port Sonet PIC', 4),
    (62, 6, '2-port Serial PIC', 4),
    (63, 6, '4-port FE PIC', 4),
    (64, 6, '1-port Gigabit Ethernet PIC', 4),
    -- PC
    (70, 7, 'Fixed-Slot', 0);

INSERT INTO Media_Info (pimslot_id, media_type, noofports) VALUES
    (10, 'GigabitEthernet', 4), (11, 'T1', 2), (12, 'E1', 2), (13, 'Serial', 2),
    (14, 'T3', 1), (15, 'FastEthernet', 2),
    (20, 'GigabitEthernet', 4), (21, 'T1', 2), (22, 'E1', 2), (23, 'Serial', 2),
    (24, 'T3', 1), (25, 'FastEthernet', 2),
    (30, 'GigabitEthernet', 4), (31, 'T1', 2), (32, 'E1', 2), (33, 'Serial', 2),
    (34, 'T3', 1), (35, 'FastEthernet', 2),
    (40, 'GigabitEthernet', 4), (41, 'T1', 2), (42, 'E1', 2), (43, 'Serial', 2),
    (44, 'T3', 1), (45, 'FastEthernet', 2),
    (50, 'FastEthernet', 2), (51, 'Sonet', 2), (52, 'Serial', 2), (53, 'FastEthernet', 4),
    (54, 'GigabitEthernet', 1),
    (61, 'Sonet', 2), (62, 'Serial', 2), (63, 'FastEthernet', 4), (64, 'GigabitEthernet', 1),
    (70, 'Ethernet', 1);

-- What each model allows (see model_limits in schema.sql).
INSERT INTO model_limits (model, kind, vlan_id_max, poe_max_watts, poe_default_watts, poe_ports) VALUES
    ('J2320', 1, 0, 0, 0, 'none'),
    ('J2350', 1, 0, 0, 0, 'none'),
    ('J4350', 1, 0, 0, 0, 'none'),
    ('J6350', 1, 0, 0, 0, 'none'),
    ('M7i', 1, 0, 0, 0, 'none'),
    ('M10i', 1, 0, 0, 0, 'none'),
    ('PC', 3, 0, 0, 0, 'none'),
    ('EX2200-24T-4G', 2, 1024, 30, 0, 'none'),
    ('EX2200-24P-4G', 2, 1024, 30, 30, 'pic0'),
    ('EX3200-24T', 2, 4096, 18.6, 15.4, 'first8'),
    ('EX3200-24P', 2, 4096, 18.6, 15.4, 'all'),
    ('EX8200-48T', 2, 4096, 0, 0, 'none'),
    ('EX8200-48T-ES', 2, 4096, 0, 0, 'none'),
    ('EX8200-48F', 2, 4096, 0, 0, 'none'),
    ('EX8200-48F-ES', 2, 4096, 0, 0, 'none'),
    ('EX8200-48PL', 2, 4096, 0, 0, 'none'),
    ('EX8200-48TL', 2, 4096, 0, 0, 'none');
