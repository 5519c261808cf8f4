-- Reference script for SQL Server: the tables that the query library reads, schema dbo. In
-- production RESPONSABILIDADE and TIPO_RESPONSABILIDADE belong to this system and the VW_*
-- objects are views over the personnel system; ORGAO, CARGO, UF and VW_CARGCCFG stand for
-- the host's tables behind its drop-down lookups, MOVIMENTACAO_PROCESSO for its record of
-- where the accountability processes went. The query login needs read rights only:
--     CREATE USER <login> FOR LOGIN <login>;
--     ALTER ROLE db_datareader ADD MEMBER <login>;

CREATE TABLE dbo.TIPO_RESPONSABILIDADE (
    COD_RESPONS int NOT NULL PRIMARY KEY,
    DSC_RESPONS char(40)
);

CREATE TABLE dbo.RESPONSABILIDADE (
    COD_RESPONS int NOT NULL,
    NUM_MATR_SERVIDOR char(8) NOT NULL,
    COD_ORG char(12) NOT NULL,
    NOM_SUB_UNID char(30),
    tipo_perfil char(1),
    DAT_NOMEA datetime NOT NULL,
    ATO_NOMEA char(20),
    DAT_PUBLIC_NOMEA datetime,
    DAT_EXONERA datetime,
    DAT_PUBLIC_EXONERA datetime,
    NUM_PROC_PREST_CONTA char(30),
    DAT_PREST_CONTA datetime,
    DAT_APROV_TCE datetime,
    NUM_PROC_TCE char(10),
    data_comunicacao_tce datetime,
    PRIMARY KEY (COD_RESPONS, NUM_MATR_SERVIDOR, COD_ORG, DAT_NOMEA)
);

CREATE TABLE dbo.VW_SERVD (
    NUM_MATR_SERVIDOR char(8) NOT NULL PRIMARY KEY,
    NOM_RESUM_SERVIDOR char(40),
    FLG_ATIVD_SERVIDOR char(1),
    DAT_INICIO_INATIV_SERVIDOR datetime,
    COD_CARGO int,
    COD_ORG_LOTACAO char(12),
    DSC_AREA char(40),
    DSC_ESPECD char(40),
    DAT_PORT_NOMEA_SERVIDOR datetime,
    DAT_DOVAL_NOMEA_SERVIDOR datetime,
    NUM_CPF_PESSOA char(11),
    NUM_IDENT_PESSOA char(15),
    SIG_ORG_IDENT_PESSOA char(7),
    DAT_EMIS_IDENT_PESSOA datetime,
    COD_UF_EMIS_IDENT int,
    NUM_TITUL_ELEIT char(13),
    NUM_ZONA_ELEIT char(3),
    NUM_SECAO_ELEIT char(4),
    DAT_NASC_PESSOA datetime,
    COD_UF_NATURLID int,
    NOM_PAI_PESSOA char(40),
    NOM_MAE_PESSOA char(40),
    TXT_END_PESSOA char(60),
    NOM_BAIRRO_END_PESSOA char(40),
    COD_MUNIC int,
    COD_UF_END_PESSOA int,
    NUM_CEP_END_PESSOA int,
    COD_DDD_PESSOA char(4),
    NUM_TEL_PESSOA char(8),
    dsc_email_pessoa char(25)
);

CREATE TABLE dbo.VW_HISOCUCC (
    NUM_MATR_OCUP char(8) NOT NULL,
    COD_SEQ_CARGO_CC_FG int NOT NULL,
    DAT_NOMEA_CARGO_CC_FG datetime NOT NULL,
    DAT_EXONERA_CARGO_CC_FG datetime,
    dat_doval_nomea_cc_fg datetime,
    num_port_nomea_cargo_cc_fg char(20),
    num_port_exonera_cargo_cc_fg char(20)
);

CREATE TABLE dbo.VW_MUNICIPIO (
    COD_MUNIC int NOT NULL,
    COD_UF int NOT NULL,
    NOM_MUNIC char(35),
    PRIMARY KEY (COD_MUNIC, COD_UF)
);

CREATE TABLE dbo.VW_HISTORICO_IRPF (
    NUM_MATR_SERVIDOR char(8) NOT NULL,
    ANO_IRPF int NOT NULL,
    FLG_APRESENT_IRPF char(1)
);

-- The host's own tables behind the drop-down lookups.

CREATE TABLE dbo.ORGAO (
    COD_ORG char(12) NOT NULL PRIMARY KEY,
    SIG_ORG char(15),
    NOM_ORG char(60),
    C_SIG_NOM_ORG char(80),
    C_COD_SIG_NOM_ORG char(96)
);

CREATE TABLE dbo.CARGO (
    COD_CARGO int NOT NULL PRIMARY KEY,
    NOM_COMPL_CARGO char(60)
);

CREATE TABLE dbo.UF (
    COD_UF int NOT NULL PRIMARY KEY,
    SIG_UF char(2),
    NOM_UF char(30)
);

CREATE TABLE dbo.VW_CARGCCFG (
    COD_SEQ_CARGO_CC_FG int NOT NULL PRIMARY KEY,
    DSC_CARGO_CC_FG char(60)
);

-- The host's record of where each accountability process went, read by the window
-- w_con_carga_atual_proc: one row per movement of a process. A process is named by the parts
-- of its number as the host splits RESPONSABILIDADE.NUM_PROC_PREST_CONTA
-- (u_carga_atual_processo):
--   COD_ORG_PROC      organisation part of the number ("QAVI"), empty when it has none
--   ANO_PROC          year of the number
--   NUM_PROC          sequential number
--   SEQ_MOVIMENTACAO  1 for the first movement of the process, then 2, 3, ...; the highest is
--                     where the process is now
--   DAT_MOVIMENTACAO  date and time the process arrived in the unit
--   COD_ORG           the unit it went to (ORGAO.COD_ORG: its acronym and name)
--   DSC_DESPACHO      the dispatch that sent it there
-- Its key, the process and the sequence, is the unique index UX_MOVIMENTACAO_PROCESSO.

CREATE TABLE dbo.MOVIMENTACAO_PROCESSO (
    COD_ORG_PROC char(4) NOT NULL,
    ANO_PROC smallint NOT NULL,
    NUM_PROC int NOT NULL,
    SEQ_MOVIMENTACAO int NOT NULL,
    DAT_MOVIMENTACAO datetime NOT NULL,
    COD_ORG char(12) NOT NULL,
    DSC_DESPACHO char(80)
);

-- Created after the rows are loaded.
CREATE INDEX IX_RESPONSABILIDADE_MATR ON dbo.RESPONSABILIDADE (NUM_MATR_SERVIDOR);
CREATE INDEX IX_RESPONSABILIDADE_ORG ON dbo.RESPONSABILIDADE (COD_ORG);
CREATE INDEX IX_HISOCUCC_MATR ON dbo.VW_HISOCUCC (NUM_MATR_OCUP);
CREATE INDEX IX_HISTORICO_IRPF_MATR ON dbo.VW_HISTORICO_IRPF (NUM_MATR_SERVIDOR, ANO_IRPF);
CREATE UNIQUE INDEX UX_MOVIMENTACAO_PROCESSO ON dbo.MOVIMENTACAO_PROCESSO (NUM_PROC, ANO_PROC,
    COD_ORG_PROC, SEQ_MOVIMENTACAO);
